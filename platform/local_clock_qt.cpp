// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/local_clock.h"

#include <QDateTime>

#include <chrono>

namespace brisvane::platform {

LocalTime LocalClock::Now() const {
    // One reading, so the date and the time of day belong together, cut down
    // to its millisecond as the C library's clock is: Qt 6.8's
    // currentDateTime() rounds to the nearest one, which runs up to half a
    // millisecond ahead of the clock, into the next second at its end.
    const auto sinceEpoch = std::chrono::floor<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count());
    const int msecs = now.time().msecsSinceStartOfDay();
    return {static_cast<DayNumber>(now.date().toJulianDay()), msecs / 1000, msecs % 1000};
}

}  // namespace brisvane::platform
