// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/alarm_entry.h"
#include "engine/alarm_tick.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brisvane {
namespace {

using testing::FakeClock;
using testing::PlainTimeFormat;
using testing::RecordingOutlets;

using testing::At;
constexpr bool kAm = true;
constexpr bool kPm = false;

struct EntryCase {
    const char* name;
    std::string entry;
    bool am;
    std::optional<TimeOfDay> armed;  // nullopt: the entry is invalid
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << '"' << c.entry << "\" with " << (c.am ? "AM" : "PM");
}

class ArmAlarmTest : public ::testing::TestWithParam<EntryCase> {};

// Starts from an armed alarm, so an invalid entry shows that it disarms.
TEST_P(ArmAlarmTest, ArmsOrDisarmsAndAlwaysShowsTheAlert) {
    const EntryCase& c = GetParam();
    FakeClock clock(At(5, 0));
    PlainTimeFormat format;
    AlarmState state;
    state.AlarmTime = At(21, 45);
    state.RungDay = testing::kFirstDay;
    state.AlarmText = "21:45:00";
    state.ClockText = "04:59:59";
    RecordingOutlets outlets;

    ArmAlarm(state, outlets, {clock, format}, c.entry, c.am);

    const std::string text = c.armed ? format.FormatTimeOfDay(*c.armed) : std::string();
    EXPECT_EQ(state.AlarmTime, c.armed);
    EXPECT_EQ(state.AlarmText, text);
    // The upper text is the clock display's, not a fresh reading.
    std::vector<std::string> expected = {"ShowAlarmText(" + text + ")",
                                         "SetAlertUpperText(04:59:59)",
                                         "SetAlertLowerText(" + text + ")", "ShowAlert()"};
    if (!c.armed) expected.insert(expected.begin(), {"ShowInvalidTimeMessage()", "ClearEntry()"});
    EXPECT_EQ(outlets.calls, expected);
}

const EntryCase kEntryCases[] = {
    {"MorningWithAm", "6:30", kAm, At(6, 30)},
    {"EveningWithPm", "6:30", kPm, At(18, 30)},
    {"SecondsWithAm", "6:30:15", kAm, At(6, 30, 15)},
    {"SpacesAroundTheEntry", " 6:30 ", kAm, At(6, 30)},
    {"TwentyFourHourWinsOverAm", "18:30", kAm, At(18, 30)},
    {"TwentyFourHourWithPm", "18:30", kPm, At(18, 30)},
    {"TwelveWithAmIsMidnight", "12:00", kAm, 0},
    {"TwelveWithPmIsNoon", "12:00", kPm, At(12, 0)},
    {"HourZeroWithPm", "0:30", kPm, At(0, 30)},
    {"EmptyWithAm", "", kAm, std::nullopt},
    {"EmptyWithPm", "", kPm, std::nullopt},
    {"TypedPmWithPmSelected", "6:30 PM", kPm, std::nullopt},
    {"TypedPmWithAmSelected", "6:30 PM", kAm, std::nullopt},
    {"Garbage", "soon", kAm, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Entries, ArmAlarmTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The timer keeps ticking while the invalid-time message is open. An alarm
// already past would ring at once if it were still armed then.
TEST(ArmAlarmMessageTest, TicksWhileTheMessageIsOpenSeeNoAlarm) {
    PlainTimeFormat format;
    // Whether or not today's 6:30 has rung, the ticks must not ring it.
    for (const bool rung : {false, true}) {
        SCOPED_TRACE(rung ? "rung" : "not rung");
        FakeClock clock(At(7, 0));
        const TimeServices time{clock, format};
        AlarmState state;
        state.AlarmTime = At(6, 30);
        state.AlarmText = "06:30:00";
        state.ClockText = "06:59:59";
        state.RungDay = testing::kFirstDay - (rung ? 0 : 1);
        RecordingOutlets outlets;
        std::optional<TimeOfDay> armedDuringMessage = At(6, 30);
        outlets.whileMessageOpen = [&] {
            armedDuringMessage = state.AlarmTime;
            EXPECT_EQ(state.AlarmText, "06:30:00");  // the display keeps the old alarm
            Tick(state, outlets, time);
            clock.Advance(1);
            Tick(state, outlets, time);
        };

        ArmAlarm(state, outlets, time, "", kAm);

        EXPECT_EQ(armedDuringMessage, std::nullopt);
        EXPECT_EQ(outlets.calls,
                  (std::vector<std::string>{
                      "ShowInvalidTimeMessage()", "ShowClockText(07:00:00)",
                      "SetAlertUpperText(07:00:00)", "ShowClockText(07:00:01)",
                      "SetAlertUpperText(07:00:01)", "ClearEntry()", "ShowAlarmText()",
                      "SetAlertUpperText(07:00:01)", "SetAlertLowerText()", "ShowAlert()"}));
    }
}

}  // namespace
}  // namespace brisvane
