// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/time_format_pattern.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brisvane::platform {
namespace {

// Checks the rewriting of a locale's long time format into a clock pattern, one table row at a
// time. Each row's input goes through ClockPattern and must match the expected text exactly,
// spaces and quotes included. For "HH:mm t" the zone goes and seconds come in, giving "HH:mm:ss";
// "H.mm" gives "H.mm.ss", since the seconds repeat the separator before the minutes.
struct PatternCase {
    const char* name;
    const char16_t* longFormat;
    // The whole expected result; no-break spaces in the input are expected here as plain ones.
    const char16_t* clockPattern;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PatternCase; without it a failure would print the struct's raw bytes.
void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class ClockPatternOf : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ClockPatternOf, KeepsHoursMinutesSecondsAndDropsTheZone) {
    EXPECT_EQ(ClockPattern(QString::fromUtf16(GetParam().longFormat)),
              QString::fromUtf16(GetParam().clockPattern));
}

// Formats as the locales' data has them, and a few that it may have one day.
const PatternCase kPatternCases[] = {
    {"ZoneAtEnd", u"h:mm:ss AP t", u"h:mm:ss AP"},
    {"ZoneAtStart", u"t HH:mm:ss", u"HH:mm:ss"},
    {"ZoneInside", u"h:mm:ss t AP", u"h:mm:ss AP"},
    {"LongZoneName", u"h:mm:ss AP tttt", u"h:mm:ss AP"},
    {"ZoneInBrackets", u"H:mm:ss (t)", u"H:mm:ss"},
    {"ZoneInSquareBrackets", u"APh:mm:ss [t]", u"APh:mm:ss"},
    {"ZoneAfterComma", u"HH:mm:ss, t", u"HH:mm:ss"},
    {"BracketsWithoutZoneKept", u"HH:mm:ss (AP)", u"HH:mm:ss (AP)"},
    {"QuotedTKept", u"HH:mm:ss 'Zeit' t", u"HH:mm:ss 'Zeit'"},
    {"QuotedWordsKept", u"HH 'h' mm 'min' ss 's' t", u"HH 'h' mm 'min' ss 's'"},
    {"AbbreviationDotKept", u"H:mm:ss '\u0447'. t", u"H:mm:ss '\u0447'."},
    {"SecondsAdded", u"h:mm AP", u"h:mm:ss AP"},
    {"SecondsAddedBeforeZone", u"HH:mm t", u"HH:mm:ss"},
    {"QuotedSIsNotSeconds", u"HH:mm 's'", u"HH:mm:ss 's'"},
    {"SecondsTakeTheMinutesSeparator", u"H.mm", u"H.mm.ss"},
    {"SecondsAfterAQuoteTakeAColon", u"H'h'mm", u"H'h'mm:ss"},
    {"SecondsAfterHoursAloneTakeAColon", u"HHmm", u"HHmm:ss"},
    {"NoMinutesGivesPlainClock", u"H 'Uhr'", u"HH:mm:ss"},
    {"NarrowNoBreakSpace", u"h:mm:ss\u202FAP t", u"h:mm:ss AP"},
    {"NoBreakSpace", u"HH:mm:ss\u00A0'Uhr'", u"HH:mm:ss 'Uhr'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClockPatternOf, ::testing::ValuesIn(kPatternCases),
                         [](const ::testing::TestParamInfo<PatternCase>& info) {
                             // Becomes part of the test's name, so each must be unique and hold
                             // only letters and digits.
                             return info.param.name;
                         });

}  // namespace
}  // namespace brisvane::platform
