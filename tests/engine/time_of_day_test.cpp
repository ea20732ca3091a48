// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/time_of_day.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace brisvane {
namespace {

using testing::At;

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<TimeOfDay> expected;  // nullopt: the text is rejected
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseTimeTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTimeTextTest, GivesTheTimeOrRejects) {
    EXPECT_EQ(ParseTimeText(GetParam().text), GetParam().expected);
}

const ParseCase kParseCases[] = {
    // The two candidate forms the alarm entry composes.
    {"AmWithoutSpace", "6:30AM", At(6, 30)},
    {"PmWithSpace", "6:30 PM", At(18, 30)},
    {"HourOnly", "6PM", At(18, 0)},
    {"HourOnlyLowerCase", "6 pm", At(18, 0)},
    {"MixedCase", "6:30 pM", At(18, 30)},
    {"WithSeconds", "6:30:15 PM", At(18, 30, 15)},
    {"OneDigitMinutes", "6:5AM", At(6, 5)},
    {"LeadingZeros", "06:05:09AM", At(6, 5, 9)},
    {"SpacesAround", "  6:30   PM  ", At(18, 30)},
    {"TabsCountAsSpaces", "\t6:30\tPM\t", At(18, 30)},
    {"LastSecondOfTheDay", "11:59:59 PM", At(23, 59, 59)},
    // 12 is the hour that wraps.
    {"TwelveAmIsMidnight", "12:00AM", 0},
    {"TwelveThirtyAm", "12:30AM", At(0, 30)},
    {"TwelvePmIsNoon", "12:00 PM", At(12, 0)},
    // Hours that exist only on the 24-hour clock ignore the designator.
    {"TwentyFourHourWithAm", "18:30AM", At(18, 30)},
    {"TwentyFourHourWithPm", "18:30 PM", At(18, 30)},
    {"HourThirteen", "13:00AM", At(13, 0)},
    {"HourTwentyThree", "23:59:59AM", At(23, 59, 59)},
    {"HourZeroWithAm", "0:30AM", At(0, 30)},
    {"HourZeroWithPm", "0:30 PM", At(0, 30)},
    // Out of range.
    {"HourTwentyFour", "24:00 PM", std::nullopt},
    {"HourTwentyFive", "25:00 PM", std::nullopt},
    {"MinuteSixty", "6:60AM", std::nullopt},
    {"SecondSixty", "6:30:60AM", std::nullopt},
    // Nothing or too little around the designator.
    {"DesignatorAloneAm", "AM", std::nullopt},
    {"DesignatorAlonePm", " PM", std::nullopt},
    {"Empty", "", std::nullopt},
    {"NoDesignator", "6:30", std::nullopt},
    {"NoHour", ":30 PM", std::nullopt},
    {"EmptyMinutes", "6::30 PM", std::nullopt},
    {"TrailingColon", "6:30: PM", std::nullopt},
    {"ThreeDigitHour", "006:30 PM", std::nullopt},
    {"ThreeDigitMinutes", "6:030 PM", std::nullopt},
    {"FourFields", "6:30:00:00 PM", std::nullopt},
    // What a user may type besides a plain time.
    {"SecondDesignatorWithSpace", "6:30 PM PM", std::nullopt},
    {"SecondDesignatorJoined", "6:30 PMAM", std::nullopt},
    {"DateBeforeTheTime", "12/22/2026 6:30 PM", std::nullopt},
    {"DotSeparator", "6.30 PM", std::nullopt},
    {"SpaceSeparator", "6 30 PM", std::nullopt},
    {"Words", "half past six PM", std::nullopt},
    {"WordAfterTheTime", "6:30 sharp PM", std::nullopt},
    {"PlusSign", "+6:30 PM", std::nullopt},
    {"MinusSign", "-6:30 PM", std::nullopt},
    {"OtherDesignator", "6:30 XM", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseTimeTextTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HourOfTest, RoundsDownToTheHour) {
    EXPECT_EQ(HourOf(0), 0);
    EXPECT_EQ(HourOf(At(0, 59, 59)), 0);
    EXPECT_EQ(HourOf(At(1, 0)), 1);
    EXPECT_EQ(HourOf(At(12, 59, 59)), 12);
    EXPECT_EQ(HourOf(At(13, 0)), 13);
    EXPECT_EQ(HourOf(kSecondsPerDay - 1), 23);
}

// Julian day numbers, so the program's two clocks (Qt's dates and the
// Windows calendar) count days alike; what the alarm needs is that
// consecutive dates differ by one, across month, leap day and year ends.
TEST(DayNumberOfTest, CountsConsecutiveDates) {
    EXPECT_EQ(DayNumberOf(1970, 1, 1), 2440588);
    EXPECT_EQ(DayNumberOf(2000, 1, 1), 2451545);
    struct Next {
        int year, month, day, nextYear, nextMonth, nextDay;
    };
    for (const Next& n : {Next{2026, 12, 31, 2027, 1, 1}, Next{2026, 2, 28, 2026, 3, 1},
                          Next{2028, 2, 28, 2028, 2, 29}, Next{2028, 2, 29, 2028, 3, 1},
                          Next{2100, 2, 28, 2100, 3, 1}, Next{2000, 2, 28, 2000, 2, 29},
                          Next{2026, 4, 30, 2026, 5, 1}}) {
        EXPECT_EQ(DayNumberOf(n.nextYear, n.nextMonth, n.nextDay),
                  DayNumberOf(n.year, n.month, n.day) + 1)
            << n.year << "-" << n.month << "-" << n.day;
    }
}

}  // namespace
}  // namespace brisvane
