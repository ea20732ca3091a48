// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wall-clock moment of the next ring, on the nights the local clock
// jumps, with the C library's time-zone rules as the program's clock has them.

#include "alarm/next_ring.h"
#include "support/scoped_environment.h"
#include "support/test_fakes.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <time.h>

namespace brisvane {
namespace {

using testing::At;

// Central European rules written out, so no time-zone database is needed:
// summer time from the last Sunday of March 02:00 to the last Sunday of
// October 03:00; in 2027 March 28 and October 31.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

QDateTime Utc(int year, int month, int day, TimeOfDay time) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()).addSecs(time);
}

class NextRingTest : public ::testing::Test {
protected:
    NextRingTest() {
        environment.Set("TZ", kCentralEurope);
        tzset();
    }
    ~NextRingTest() override { tzset(); }

    testing::ScopedEnvironment environment;
};

TEST_F(NextRingTest, IsTheFirstMomentTheLocalClockReachesTheAlarm) {
    struct Case {
        const char* name;
        int month, day;  // of 2027: the day whose occurrence is next
        TimeOfDay alarm;
        QDateTime moment;
    };
    const Case cases[] = {
        {"a winter day", 1, 4, At(2, 30), Utc(2027, 1, 4, At(1, 30))},
        {"a summer day", 7, 1, At(2, 30), Utc(2027, 7, 1, At(0, 30))},
        {"skipped: the skip itself", 3, 28, At(2, 30), Utc(2027, 3, 28, At(1, 0))},
        {"skipped, its first second", 3, 28, At(2, 0), Utc(2027, 3, 28, At(1, 0))},
        {"the second before the skip", 3, 28, At(1, 59, 59), Utc(2027, 3, 28, At(0, 59, 59))},
        {"just after the skip", 3, 28, At(3, 0), Utc(2027, 3, 28, At(1, 0))},
        {"shown twice: the first", 10, 31, At(2, 30), Utc(2027, 10, 31, At(0, 30))},
        {"after the second showing", 10, 31, At(3, 0), Utc(2027, 10, 31, At(2, 0))},
        {"midnight", 10, 31, 0, Utc(2027, 10, 30, At(22, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmState state;
        state.AlarmTime = c.alarm;
        state.RungDay = DayNumberOf(2027, c.month, c.day) - 1;
        EXPECT_EQ(NextRingMoment(state), c.moment);
    }
}

TEST_F(NextRingTest, NoAlarmHasNone) {
    AlarmState state;
    EXPECT_FALSE(NextRingMoment(state).isValid());
}

}  // namespace
}  // namespace brisvane
