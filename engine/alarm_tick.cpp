#include "engine/alarm_tick.h"

namespace brisvane {

void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time) {
    // During the alarm's own second the displays stand still, so the ring
    // comes on the first tick of the next second.
    if (!state.AlarmText.empty() &&
        state.AlarmText == time.FormatTimeOfDay(time.CurrentTimeOfDay())) {
        return;
    }

    // Every step reads the clock afresh, as the second may turn between them.
    if (state.AlarmTime && time.CurrentTimeOfDay() >= *state.AlarmTime && !state.Rung) {
        outlets.SoundBeep();
        outlets.SetAlertLowerText(kWakeUpText);
        outlets.LaunchPlayer();
        state.Rung = true;
    } else if (!state.AlarmTime || time.CurrentTimeOfDay() < *state.AlarmTime) {
        state.Rung = false;
    }

    state.ClockText = time.FormatTimeOfDay(time.CurrentTimeOfDay());
    outlets.ShowClockText(state.ClockText);
    outlets.SetAlertUpperText(time.FormatTimeOfDay(time.CurrentTimeOfDay()));
}

}  // namespace brisvane
