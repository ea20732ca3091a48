// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/alarm_entry.h"

#include "engine/alarm_tick.h"

namespace brisvane {

void ArmAlarm(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time,
              const std::string& entryText, bool amSelected) {
    const std::string candidate = amSelected ? entryText + "AM" : entryText + " PM";
    const std::optional<TimeOfDay> parsed = ParseTimeText(candidate);

    if (!parsed) {
        // Disarm before the message: ticks keep running while it is open and
        // must not ring an alarm the user is replacing.
        state.AlarmTime.reset();
        state.RungDay.reset();
        state.RangOnRungDay = false;
        state.RangDays.clear();
        outlets.ShowInvalidTimeMessage();
        outlets.ClearEntry();
    } else {
        // A time already past today first rings tomorrow; a later one (or the
        // current second) today. The armed time set again keeps a ring it
        // has had, so a clock set back afterwards does not ring that day twice.
        const DayNumber over = LatestOccurrenceBefore(*parsed, time.Now());
        const bool keepsItsRing = state.AlarmTime == parsed && state.RangOnRungDay &&
                                  state.RungDay && *state.RungDay >= over;
        if (!keepsItsRing) {
            state.RungDay = over;
            state.RangOnRungDay = false;
        }
        // The days another time rang on have not rung this one.
        if (state.AlarmTime != parsed) state.RangDays.clear();
        state.AlarmTime = parsed;
    }

    state.AlarmText = state.AlarmTime ? time.FormatTimeOfDay(*state.AlarmTime) : std::string();
    outlets.ShowAlarmText(state.AlarmText);

    outlets.SetAlertUpperText(state.ClockText);
    outlets.SetAlertLowerText(state.AlarmText);
    outlets.ShowAlert();
}

}  // namespace brisvane
