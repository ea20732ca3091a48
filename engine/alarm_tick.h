#pragma once

#include "engine/alarm_state.h"
#include "engine/time_of_day.h"

namespace brisvane {

// The text the alert window shows when the alarm rings.
inline constexpr const char* kWakeUpText = "WAKE UP !!!";

// The day of the alarm's latest occurrence at or before `now`: today once the
// time of day has reached the alarm, else yesterday.
DayNumber LatestOccurrence(TimeOfDay alarm, const LocalTime& now);
// The same, strictly before `now`: an alarm for the current second is still ahead.
DayNumber LatestOccurrenceBefore(TimeOfDay alarm, const LocalTime& now);

// One heartbeat of the clock, run every 500 ms: keeps the displays current and
// rings an armed alarm once for each day's occurrence, on the first tick at or
// after it (so a tick missed while the machine slept rings on waking).
void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time);

}  // namespace brisvane
