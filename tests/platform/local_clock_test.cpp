#include "platform/local_clock.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <ctime>

namespace brisvane::platform {
namespace {

// The C library's local time of day now.
TimeOfDay LibraryTimeOfDay() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Zones far from UTC, with odd quarter and half hours, written as POSIX rules
// so they need no zone database.
TEST(LocalClock, ReadsTheLocalTimeOfDay) {
    for (const char* zone : {"BRV-5:45", "BRV+9:30", "BRV-14"}) {
        testing::ScopedEnvironment environment;
        environment.Set("TZ", zone);
        ::tzset();
        const TimeOfDay before = LibraryTimeOfDay();
        const TimeOfDay read = LocalClock().CurrentTimeOfDay();
        const TimeOfDay after = LibraryTimeOfDay();
        EXPECT_TRUE(read == before || read == after)
            << zone << ": " << read << " between " << before << " and " << after;
    }
    ::tzset();
}

}  // namespace
}  // namespace brisvane::platform
