// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/local_clock.h"

#include <windows.h>

namespace brisvane::platform {

LocalTime LocalClock::Now() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {DayNumberOf(now.wYear, now.wMonth, now.wDay),
            now.wHour * 3600 + now.wMinute * 60 + now.wSecond, now.wMilliseconds};
}

}  // namespace brisvane::platform
