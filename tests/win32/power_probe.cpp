// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arms as the program does at 22:00 for 6:30: the sleep lock held and the
// wake-up set for the next 6:30 of the local clock, then ends, so that a
// trace of the real calls (power_trace.sh) shows them at arming and at the
// end. It prints the due time it asked for and the one the system's timer
// holds.

#include "desktop/power_calls_win32.h"

#include <QDateTime>

#include <cstdio>

namespace {

// NtQueryTimer's basic information: the time left and whether it fell due.
struct TimerBasicInformation {
    LARGE_INTEGER remaining;
    BOOLEAN signalled;
};
using NtQueryTimerCall = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

// The time left on the process's one waitable timer, looked for among its
// handles (the wake-up keeps its own private); -1 when there is none.
LONGLONG TimeLeftOnTheTimer() {
    const auto query = reinterpret_cast<NtQueryTimerCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryTimer")));
    if (query == nullptr) return -1;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        TimerBasicInformation info = {};
        if (query(reinterpret_cast<HANDLE>(value), 0, &info, sizeof info, nullptr) == 0) {
            return info.remaining.QuadPart;
        }
    }
    return -1;
}

}  // namespace

int main() {
    using brisvane::desktop::DueTimeOf;
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime ring(now.date(), QTime(6, 30), Qt::LocalTime);
    if (ring <= now) ring = ring.addDays(1);

    brisvane::desktop::SystemSleepInhibitor lock(QStringLiteral("Brisvane"));
    brisvane::desktop::SystemWakeTimer wake(
        QStringLiteral("brisvane"), QString(),
        [](const QString& message) { std::printf("report: %s\n", qPrintable(message)); });
    lock.Hold(QStringLiteral("Alarm set for 06:30:00"));
    wake.WakeAt(ring);

    const LONGLONG due = DueTimeOf(ring).QuadPart;
    FILETIME nowFile;
    GetSystemTimeAsFileTime(&nowFile);
    const LONGLONG nowTicks = static_cast<LONGLONG>(
        ULARGE_INTEGER{{nowFile.dwLowDateTime, nowFile.dwHighDateTime}}.QuadPart);
    std::printf("ring: %s\n", qPrintable(ring.toUTC().toString(Qt::ISODate)));
    std::printf("due: %lld\n", due);
    std::printf("left: %lld %lld\n", due - nowTicks, TimeLeftOnTheTimer());
    std::fflush(stdout);
    return 0;
}
