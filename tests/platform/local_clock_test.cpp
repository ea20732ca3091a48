// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/local_clock.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <ctime>

namespace brisvane::platform {
namespace {

// The C library's local date, time of day and millisecond now.
LocalTime LibraryNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return {DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

// A reading as one count of milliseconds, to compare readings in order.
long long MillisecondsOf(const LocalTime& t) {
    return (static_cast<long long>(t.day) * kSecondsPerDay + t.time) * 1000 + t.millisecond;
}

// Zones far from UTC, with odd quarter and half hours, written as POSIX rules
// so they need no zone database; at any moment two of them show different dates.
TEST(LocalClock, ReadsTheLocalDateAndTimeOfDayToTheMillisecond) {
    for (const char* zone : {"BRV-5:45", "BRV+9:30", "BRV-14"}) {
        testing::ScopedEnvironment environment;
        environment.Set("TZ", zone);
        ::tzset();
        const LocalTime before = LibraryNow();
        const LocalTime read = LocalClock().Now();
        const LocalTime after = LibraryNow();
        EXPECT_LE(MillisecondsOf(before), MillisecondsOf(read)) << zone;
        EXPECT_LE(MillisecondsOf(read), MillisecondsOf(after)) << zone;
        EXPECT_LT(read.millisecond, 1000) << zone;
    }
    ::tzset();
}

}  // namespace
}  // namespace brisvane::platform
