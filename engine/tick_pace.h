// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace brisvane {

// The tick runs once a second in step with the wall clock, as each
// second turns: the clock display changes within a few milliseconds of the
// real second, and a ring comes on the first tick of its second. Once a
// second is all the displays need, since they show whole seconds; fewer
// wake-ups keep an idle machine idle.
inline constexpr int kTickMilliseconds = 1000;
// How long after the second the tick is due: no time at all. The wait counts
// from a reading whose fraction of a millisecond was dropped, so it is never
// too short; a timer never fires before its time on the steady clock, which
// the system slews together with the wall clock; so the tick finds the new
// second begun. A tick that wakes early all the same (a wall clock set by
// hand meanwhile) reads the old second, and the next follows a millisecond
// later. Every millisecond here would be one more between the second and
// the display.
inline constexpr int kTickLagMilliseconds = 0;

// The wait, in milliseconds, from a reading `millisecond` into its second
// (0 to 999) to the next tick: to the next second. A tick that ran late waits
// less, so the next one is back on time; one woken a moment before its second
// runs again as it turns.
int MillisecondsToNextTick(int millisecond);

// The entry's cursor blinks with the tick: on from the second's turn, off from
// its half.
inline constexpr int kHalfSecondMilliseconds = 500;
// The wait from a reading `millisecond` into its second to its
// half; 0 when the half has begun.
int MillisecondsToHalfSecond(int millisecond);

}  // namespace brisvane
