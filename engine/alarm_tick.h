#pragma once

#include "engine/alarm_state.h"
#include "engine/time_of_day.h"

namespace brisvane {

// The text the alert window shows when the alarm rings.
inline constexpr const char* kWakeUpText = "WAKE UP !!!";

// One heartbeat of the clock, run every 500 ms: keeps the displays current,
// rings an armed alarm once, and re-arms it once the time of day has gone back
// below the alarm time (after midnight).
void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time);

}  // namespace brisvane
