// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"
#include "engine/time_of_day.h"

namespace brisvane {

// The text the alert window shows when the alarm rings.
inline constexpr const char* kWakeUpText = "WAKE UP !!!";

// The day of the alarm's latest occurrence whose second is over at `now`:
// today once the clock is past the alarm's second, else yesterday. An alarm
// for the current second is still ahead.
DayNumber LatestOccurrenceBefore(TimeOfDay alarm, const LocalTime& now);

// One heartbeat of the clock, run just after the second turns (tick_pace.h).
// It reads the clock once, and that one reading decides everything the tick
// does:
// 1. When the clock has gone back (below), the day's ring may be due again.
// 2. During the alarm's own second the tick stops here: the displays stand
//    still, and the ring waits for the next second.
// 3. The alarm rings once for each day's occurrence, on the first tick after
//    its second, so a tick missed while the machine slept rings on waking.
//    `RungDay` becomes that day, rung.
// 4. The clock displays show the reading.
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
//   tick   day 1 06:30:00   0, passed   skipped: the alarm's own second
//   tick   day 1 06:30:01   1, rang     rings
//   tick   day 1 06:00:00   1, rang     quiet: set back again, day 1 rang
//   tick   day 1 06:30:01   1, rang     quiet
//   tick   day 2 06:30:01   2, rang     rings
// A date set back before a day that rang starts afresh from the new date,
// since the ring came on a day the clock had wrong; the alarm is not held
// back until the clock again reaches the day that rang. But a day that rang
// never rings again in the run (`RangDays`): set back across midnight after
// the ring and forward again, the morning that rang stays quiet.
void Tick(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time);

}  // namespace brisvane
