// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/local_clock.h"

#include <QDateTime>

namespace brisvane::platform {

LocalTime LocalClock::Now() const {
    // One reading, so the date and the time of day belong together.
    const QDateTime now = QDateTime::currentDateTime();
    const int msecs = now.time().msecsSinceStartOfDay();
    return {static_cast<DayNumber>(now.date().toJulianDay()), msecs / 1000, msecs % 1000};
}

}  // namespace brisvane::platform
