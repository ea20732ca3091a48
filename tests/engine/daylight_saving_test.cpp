// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Several simulated days of once-a-second ticks across the daylight-saving changes,
// with the local time of day taken from the C library's time-zone rules as the
// program's own clock takes it.

#include "engine/alarm_entry.h"
#include "engine/alarm_tick.h"
#include "engine/tick_pace.h"
#include "support/scoped_environment.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <time.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brisvane {
namespace {

// Central European rules written out, so no time-zone database is needed:
// summer time from the last Sunday of March 02:00 to the last Sunday of
// October 03:00. In 2026 those are March 29 and October 25.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// A simulated instant, read as local wall-clock time.
class SimulatedLocalClock : public Clock {
public:
    explicit SimulatedLocalClock(time_t start) : millis_(static_cast<long long>(start) * 1000) {}

    LocalTime Now() const override {
        const tm local = Local();
        return {DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
    }
    void AdvanceMillis(int ms) { millis_ += ms; }
    // "2026-03-29 03:00:00 CEST"
    std::string Stamp() const {
        const tm local = Local();
        char text[40];
        strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
        return text;
    }

private:
    tm Local() const {
        const time_t seconds = static_cast<time_t>(millis_ / 1000);
        tm local{};
        localtime_r(&seconds, &local);
        return local;
    }

    long long millis_;
};

// Notes the local time of every ring and ignores the displays.
class RingLog : public testing::NullOutlets {
public:
    explicit RingLog(const SimulatedLocalClock& clock) : clock_(clock) {}
    void SoundBeep() override { rings.push_back(clock_.Stamp()); }

    std::vector<std::string> rings;

private:
    const SimulatedLocalClock& clock_;
};

struct SimulatedRun {
    const char* name;
    int year, month, day;  // the run starts at local midnight of this day
    int days;
    const char* entry;  // armed with AM at the start
    bool am;
    std::vector<std::string> rings;
};

void PrintTo(const SimulatedRun& run, std::ostream* os) { *os << run.name; }

class DaylightSavingTest : public ::testing::TestWithParam<SimulatedRun> {
protected:
    void SetUp() override {
        environment_.emplace();
        environment_->Set("TZ", kCentralEurope);
        tzset();
    }
    void TearDown() override {
        environment_.reset();
        tzset();
    }

private:
    std::optional<testing::ScopedEnvironment> environment_;
};

TEST_P(DaylightSavingTest, RingsAtTheseLocalTimes) {
    const SimulatedRun& run = GetParam();
    tm midnight{};
    midnight.tm_year = run.year - 1900;
    midnight.tm_mon = run.month - 1;
    midnight.tm_mday = run.day;
    midnight.tm_isdst = -1;
    SimulatedLocalClock clock(mktime(&midnight));
    ASSERT_EQ(clock.Stamp().substr(11, 8), "00:00:00");

    testing::PlainTimeFormat format;
    const TimeServices time{clock, format};
    AlarmState state;
    RingLog log(clock);
    ArmAlarm(state, log, time, run.entry, run.am);

    for (long tick = 0; tick < 24L * 3600 * run.days; ++tick) {
        Tick(state, log, time);
        clock.AdvanceMillis(kTickMilliseconds);
    }

    EXPECT_EQ(log.rings, run.rings);
}

const SimulatedRun kRuns[] = {
    {"MorningAlarmAcrossSpringForward",
     2026,
     3,
     27,
     5,
     "6:30",
     true,
     {"2026-03-27 06:30:01 CET", "2026-03-28 06:30:01 CET", "2026-03-29 06:30:01 CEST",
      "2026-03-30 06:30:01 CEST", "2026-03-31 06:30:01 CEST"}},
    {"MorningAlarmAcrossFallBack",
     2026,
     10,
     23,
     5,
     "6:30",
     true,
     {"2026-10-23 06:30:01 CEST", "2026-10-24 06:30:01 CEST", "2026-10-25 06:30:01 CET",
      "2026-10-26 06:30:01 CET", "2026-10-27 06:30:01 CET"}},
    // 02:30 never shows on the clock that day: the first tick after the jump,
    // 03:00:00, is past the alarm and rings.
    {"AlarmInTheSkippedHour",
     2026,
     3,
     27,
     5,
     "2:30",
     true,
     {"2026-03-27 02:30:01 CET", "2026-03-28 02:30:01 CET", "2026-03-29 03:00:00 CEST",
      "2026-03-30 02:30:01 CEST", "2026-03-31 02:30:01 CEST"}},
    // When the clock goes back from 03:00 to 02:00, 02:30 shows twice that
    // night; the alarm rings in the first pass only.
    {"AlarmInTheRepeatedHour",
     2026,
     10,
     23,
     5,
     "2:30",
     true,
     {"2026-10-23 02:30:01 CEST", "2026-10-24 02:30:01 CEST", "2026-10-25 02:30:01 CEST",
      "2026-10-26 02:30:01 CET", "2026-10-27 02:30:01 CET"}},
    // Both nights the clocks change, for an alarm at the day's last second.
    {"LastSecondOfTheDayAcrossSpringForward",
     2026,
     3,
     27,
     4,
     "11:59:59",
     false,
     {"2026-03-28 00:00:00 CET", "2026-03-29 00:00:00 CET", "2026-03-30 00:00:00 CEST",
      "2026-03-31 00:00:00 CEST"}},
};

INSTANTIATE_TEST_SUITE_P(CentralEurope, DaylightSavingTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisvane
