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

DayNumber LatestOccurrence(TimeOfDay alarm, const LocalTime& now) {
    return now.time >= alarm ? now.day : now.day - 1;
}

DayNumber LatestOccurrenceBefore(TimeOfDay alarm, const LocalTime& now) {
    return now.time > alarm ? now.day : now.day - 1;
}

void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time) {
    // During the alarm's own second the displays stand still, so the ring
    // comes on the first tick of the next second.
    if (!state.AlarmText.empty() &&
        state.AlarmText == time.FormatTimeOfDay(time.CurrentTimeOfDay())) {
        return;
    }

    // Every step reads the clock afresh, as the second may turn between them.
    if (state.AlarmTime) {
        const LocalTime now = time.Now();
        FollowClockSetBack(state, *state.AlarmTime, now);
        const DayNumber due = LatestOccurrence(*state.AlarmTime, now);
        if (!state.RungDay || due > *state.RungDay) {
            // Done before any outlet runs: one that opens a nested event loop
            // lets the next tick in, which must not ring this one again.
            state.RungDay = due;
            state.RangOnRungDay = true;
            outlets.SoundBeep();
            outlets.SetAlertLowerText(kWakeUpText);
            outlets.ShowRingingAlert();
            outlets.LaunchPlayer();
        }
    }

    state.ClockText = time.FormatTimeOfDay(time.CurrentTimeOfDay());
    outlets.ShowClockText(state.ClockText);
    outlets.SetAlertUpperText(time.FormatTimeOfDay(time.CurrentTimeOfDay()));
}

}  // namespace brisvane
