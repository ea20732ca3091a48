#pragma once

namespace brisvane {

// The tick runs every 500 ms, in step with the wall clock: each run comes just
// after a half second turns, so the clock display changes within a few
// milliseconds of the real second and a ring comes on the first tick of its
// second.
inline constexpr int kTickMilliseconds = 500;
// How long after the half second the tick comes. The wait is counted from a
// reading with its fraction of a millisecond dropped, so a tick is never
// early; the margin covers a timer woken a little ahead of the wall clock.
inline constexpr int kTickLagMilliseconds = 1;

// The wait, in milliseconds, from a reading `millisecond` into its second
// (0 to 999) to the next tick. A reading in the first half of a second waits
// for the second half, one in the second half for the next second; a tick that
// woke a moment early, just before its half second, thus runs again just
// after it. Always between kTickLagMilliseconds + 1 and kTickMilliseconds +
// kTickLagMilliseconds.
int MillisecondsToNextTick(int millisecond);

}  // namespace brisvane
