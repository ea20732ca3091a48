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
//
// A clock set back. The mark is `RungDay` and `RangOnRungDay`; "over" is
// LatestOccurrenceBefore of the reading:
//   mark             clock reads                        mark becomes
//   day D, passed    before the alarm's second on D,    over, passed: D's ring
//                    or an earlier day                  is due again
//   day D, rang      D, at any time                     kept: D rang, and does
//                                                       not ring again
//   day D, rang      an earlier day                     over, passed: the
//                                                       alarm rings from there
//   otherwise                                           kept
// So, armed for 6:30 at 07:00 on day 1:
//   step   clock            mark        the tick
//   arm    day 1 07:00:00   1, passed   -
//   tick   day 1 06:00:00   0, passed   quiet: set back, day 1's ring is due
//   tick   day 1 06:30:01   1, rang     rings
//   tick   day 1 06:00:00   1, rang     quiet: set back again, day 1 rang
//   tick   day 1 06:30:01   1, rang     quiet
//   tick   day 2 06:30:01   2, rang     rings
// A date set back before a day that rang starts afresh from the new date,
// since the ring came on a day the clock had wrong; the alarm is not held
// back until the clock again reaches the day that rang.
void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time);

}  // namespace brisvane
