/*
 * Parses one morning time and expects its seconds since midnight, 23400.
 */
#include "engine/time_of_day.h"

#include <gtest/gtest.h>

TEST(Smoke, Parses) { EXPECT_EQ(brisvane::ParseTimeText("6:30AM"), 6 * 3600 + 30 * 60); }
