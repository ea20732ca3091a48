// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/tick_pace.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

struct PaceCase {
    const char* name;
    int millisecond;  // the reading when the timer is set
    int wait;         // the wait to the next tick
};

class TickPaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(TickPaceTest, TheNextTickComesAtTheNextSecond) {
    EXPECT_EQ(MillisecondsToNextTick(GetParam().millisecond), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TickPaceTest,
    ::testing::Values(
        // A tick on time keeps the once-a-second cadence.
        PaceCase{"OnTime", 1, 999},
        // Set exactly as the second turns: the tick for it is this one.
        PaceCase{"AtTheSecond", 0, 1000},
        // A tick that ran late is brought back on pace by a shorter wait.
        PaceCase{"Late", 40, 960}, PaceCase{"VeryLate", 873, 127},
        // Woken just before the second turned: the next tick follows as it turns.
        PaceCase{"JustBeforeTheSecond", 999, 1},
        // Started at any moment, say at load, the first tick waits for the next second.
        PaceCase{"StartedMidway", 250, 750}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

// The entry's cursor goes off at the half second, or at once past it.
TEST(HalfSecondPaceTest, TheCursorGoesOffAtTheHalfSecond) {
    const struct {
        int millisecond, wait;
    } cases[] = {{1, 499}, {0, 500}, {499, 1}, {500, 0}, {999, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MillisecondsToHalfSecond(c.millisecond), c.wait) << "at " << c.millisecond;
    }
}

}  // namespace
}  // namespace brisvane
