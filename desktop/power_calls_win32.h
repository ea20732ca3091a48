// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The few Win32 power calls behind the sleep lock and the wake-up, as an
// interface the tests replace with a fake, and the two services built on it.

#include "desktop/sleep_inhibitor.h"
#include "desktop/wake_timer.h"

#include <windows.h>

#include <memory>

namespace brisvane::desktop {

class PowerCalls {
public:
    virtual ~PowerCalls() = default;
    virtual EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) = 0;
    // An unnamed manual-reset waitable timer; nullptr when none is made.
    virtual HANDLE CreateWaitableTimer() = 0;
    // `due` is absolute (a FILETIME, in UTC), and no period, callback or
    // argument is passed.
    virtual BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, BOOL resume) = 0;
    virtual BOOL CancelWaitableTimer(HANDLE timer) = 0;
    virtual void CloseHandle(HANDLE handle) = 0;
    // The error of the last call on this thread; the system's SetWaitableTimer
    // clears it first, so a success with an error left reads as its warning.
    virtual DWORD LastError() = 0;
};

// The system's own calls.
PowerCalls& SystemPowerCalls();

// How a report names a failed call: "SetWaitableTimer: <the system's words>
// (error 50)".
QString CallFailure(const char* call, DWORD error);

// The sleep lock on `calls`. What::Sleep keeps the system required (not the
// display) from Hold to Release or destruction; What::LidSwitch turns the
// display on once at each Hold. The execution state is the calling thread's:
// Hold and Release come from one thread, the GUI's. `report` says once, under
// `who`'s name, that the lock could not be taken.
std::unique_ptr<SleepInhibitor> MakeExecutionStateLock(const QString& who,
                                                       SystemSleepInhibitor::What what,
                                                       PowerCalls& calls,
                                                       SystemSleepInhibitor::Report report);

// The wake-up on `calls`: one waitable timer, made at the first WakeAt, that
// resumes the machine at its due time. `report` says once that the machine
// cannot be woken.
std::unique_ptr<WakeTimer> MakeResumeTimer(PowerCalls& calls, SystemWakeTimer::Report report);

// The FILETIME of `when`, in 100-nanosecond ticks since 1601 in UTC, as an
// absolute due time.
LARGE_INTEGER DueTimeOf(const QDateTime& when);

}  // namespace brisvane::desktop
