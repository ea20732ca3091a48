// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/power_calls_win32.h"

namespace brisvane::desktop {
namespace {

class Win32PowerCalls final : public PowerCalls {
public:
    EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) override {
        return ::SetThreadExecutionState(flags);
    }
    HANDLE CreateWaitableTimer() override { return ::CreateWaitableTimerW(nullptr, TRUE, nullptr); }
    BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, BOOL resume) override {
        // A success leaves the error alone, but one that cannot resume the
        // machine sets ERROR_NOT_SUPPORTED: only a cleared error tells them apart.
        ::SetLastError(ERROR_SUCCESS);
        return ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, resume);
    }
    BOOL CancelWaitableTimer(HANDLE timer) override { return ::CancelWaitableTimer(timer); }
    void CloseHandle(HANDLE handle) override { ::CloseHandle(handle); }
    DWORD LastError() override { return ::GetLastError(); }
};

}  // namespace

PowerCalls& SystemPowerCalls() {
    static Win32PowerCalls calls;
    return calls;
}

QString CallFailure(const char* call, DWORD error) {
    wchar_t* words = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    QString text = length > 0
                       ? QString::fromWCharArray(words, static_cast<qsizetype>(length)).trimmed()
                       : QStringLiteral("unknown error");
    LocalFree(words);
    // The system's sentences end with a full stop the report goes on after.
    if (text.endsWith(u'.')) text.chop(1);
    return QStringLiteral("%1: %2 (error %3)").arg(QLatin1String(call), text).arg(error);
}

}  // namespace brisvane::desktop
