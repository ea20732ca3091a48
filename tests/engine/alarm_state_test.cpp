// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/alarm_state.h"
#include "engine/alarm_entry.h"
#include "engine/alarm_tick.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brisvane {
namespace {

using testing::FakeClock;
using testing::PlainTimeFormat;
using testing::RecordingOutlets;

// A fresh state has no alarm: its empty alarm text never matches the clock,
// so no tick is skipped, and none rings, at midnight or at any other time.
TEST(AlarmStateTest, AFreshStateRingsNothingAndSkipsNoTick) {
    FakeClock clock;
    PlainTimeFormat format;
    const TimeServices time{clock, format};
    RecordingOutlets outlets;
    AlarmState state;
    for (const TimeOfDay t : {0, 1, 6 * 3600 + 30 * 60, 86399}) {
        clock.Set(t);
        Tick(state, outlets, time);
        EXPECT_EQ(outlets.Take(), (std::vector<std::string>{
                                      "ShowClockText(" + format.FormatTimeOfDay(t) + ")",
                                      "SetAlertUpperText(" + format.FormatTimeOfDay(t) + ")"}));
    }
    EXPECT_FALSE(state.AlarmTime.has_value());
}

// A ring launches the player, so one state goes through arming, two rings and a disarming entry
// before its paths are compared with the copy taken at the start.
TEST(AlarmStateTest, ArmingAndRingingLeaveThePlayerSettingsAlone) {
    FakeClock clock(6 * 3600);
    PlainTimeFormat format;
    const TimeServices time{clock, format};
    RecordingOutlets outlets;
    AlarmState state;
    state.SongPath = "C:\\MUSIC\\WAKEUP~1.MP3";
    state.PlayerFile = "My Player.exe";
    state.PlayerDir = "C:\\PROGRA~1\\PLAYER\\";
    const AlarmState before = state;

    ArmAlarm(state, outlets, time, "6:30", true);
    // 23401 seconds is 06:30:01, one past the alarm's own second, in which a tick would be
    // skipped.
    clock.Set(6 * 3600 + 30 * 60 + 1);
    Tick(state, outlets, time);  // rings
    clock.Advance(24 * 3600);
    Tick(state, outlets, time);  // rings the next day
    ArmAlarm(state, outlets, time, "not a time", true);

    // Two launches prove that both rings took place; without this the comparisons below could hold
    // with no ring tested.
    ASSERT_EQ(std::count(outlets.calls.begin(), outlets.calls.end(), "LaunchPlayer()"), 2);
    EXPECT_EQ(state.SongPath, before.SongPath);
    EXPECT_EQ(state.PlayerFile, before.PlayerFile);
    EXPECT_EQ(state.PlayerDir, before.PlayerDir);
}

}  // namespace
}  // namespace brisvane
