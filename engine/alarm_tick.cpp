#include "engine/alarm_tick.h"

namespace brisvane {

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
        // The date went back before the day that rang (the clock was
        // corrected): what is past now needs no ring, what is ahead does.
        if (state.RungDay && now.day < *state.RungDay) {
            state.RungDay = LatestOccurrenceBefore(*state.AlarmTime, now);
        }
        const DayNumber due = LatestOccurrence(*state.AlarmTime, now);
        if (!state.RungDay || due > *state.RungDay) {
            // Done before any outlet runs: one that opens a nested event loop
            // lets the next tick in, which must not ring this one again.
            state.RungDay = due;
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
