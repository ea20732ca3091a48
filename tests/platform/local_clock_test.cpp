#include "platform/local_clock.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <ctime>

namespace brisvane::platform {
namespace {

// The C library's local date and time of day now.
LocalTime LibraryNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return {DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
}

bool operator==(const LocalTime& a, const LocalTime& b) {
    return a.day == b.day && a.time == b.time;
}

// Zones far from UTC, with odd quarter and half hours, written as POSIX rules
// so they need no zone database; at any moment two of them show different dates.
TEST(LocalClock, ReadsTheLocalDateAndTimeOfDay) {
    for (const char* zone : {"BRV-5:45", "BRV+9:30", "BRV-14"}) {
        testing::ScopedEnvironment environment;
        environment.Set("TZ", zone);
        ::tzset();
        const LocalTime before = LibraryNow();
        const LocalTime read = LocalClock().Now();
        const LocalTime after = LibraryNow();
        EXPECT_TRUE(read == before || read == after)
            << zone << ": day " << read.day << " at " << read.time << ", between day " << before.day
            << " at " << before.time << " and day " << after.day << " at " << after.time;
    }
    ::tzset();
}

}  // namespace
}  // namespace brisvane::platform
