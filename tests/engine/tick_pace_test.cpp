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

TEST_P(TickPaceTest, TheNextTickComesJustAfterTheNextSecond) {
    EXPECT_EQ(MillisecondsToNextTick(GetParam().millisecond), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TickPaceTest,
    ::testing::Values(
        // A tick on time keeps the once-a-second cadence.
        PaceCase{"OnTime", 1, 1000},
        // Set exactly as the second turns: the tick for it is this one.
        PaceCase{"AtTheSecond", 0, 1001},
        // A tick that ran late is brought back on pace by a shorter wait.
        PaceCase{"Late", 40, 961}, PaceCase{"VeryLate", 873, 128},
        // Woken just before the second turned: the next tick follows just after it.
        PaceCase{"JustBeforeTheSecond", 999, 2},
        // Started at any moment, say at load, the first tick waits for the next second.
        PaceCase{"StartedMidway", 250, 751}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

// The entry's cursor goes off just after the half second, or at once past it.
TEST(HalfSecondPaceTest, TheCursorGoesOffJustAfterTheHalfSecond) {
    const struct {
        int millisecond, wait;
    } cases[] = {{1, 500}, {0, 501}, {499, 2}, {500, 0}, {999, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MillisecondsToHalfSecond(c.millisecond), c.wait) << "at " << c.millisecond;
    }
}

}  // namespace
}  // namespace brisvane
