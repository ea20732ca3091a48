// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/alarm_tick.h"

namespace brisvane {
namespace {

// Moves the mark back when the clock went back before it (the table in the
// header).
void FollowClockSetBack(AlarmState& state, TimeOfDay alarm, const LocalTime& now) {
    if (!state.RungDay) return;
    const DayNumber over = LatestOccurrenceBefore(alarm, now);
    const bool wentBack = state.RangOnRungDay ? now.day < *state.RungDay : over < *state.RungDay;
    if (wentBack) {
        state.RungDay = over;
        state.RangOnRungDay = false;
    }
}

}  // namespace

DayNumber LatestOccurrenceBefore(TimeOfDay alarm, const LocalTime& now) {
    return now.time > alarm ? now.day : now.day - 1;
}

void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time) {
    // One reading for the whole tick: a second turning between two readings
    // would let the ring into the alarm's own second.
    const LocalTime now = time.Now();
    const std::string shown = time.FormatTimeOfDay(now.time);

    // Before the skip, so a clock set back into the alarm's own second rings
    // at the end of it.
    if (state.AlarmTime) FollowClockSetBack(state, *state.AlarmTime, now);

    if (!state.AlarmText.empty() && state.AlarmText == shown) return;

    if (state.AlarmTime) {
        const DayNumber due = LatestOccurrenceBefore(*state.AlarmTime, now);
        if (!state.RungDay || due > *state.RungDay) {
            // Done before any outlet runs: one that opens a nested event loop
            // lets the next tick in, which must not ring this one again.
            state.RungDay = due;
            state.RangOnRungDay = true;
            // A day rings once, even when the clock went back across
            // midnight after its ring and comes to it again.
            if (state.RangDays.insert(due).second) {
                outlets.SoundBeep();
                outlets.SetAlertLowerText(kWakeUpText);
                outlets.ShowRingingAlert();
                outlets.LaunchPlayer();
            }
        }
    }

    state.ClockText = shown;
    outlets.ShowClockText(state.ClockText);
    outlets.SetAlertUpperText(shown);
}

}  // namespace brisvane
