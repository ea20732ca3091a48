// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "win32_test_support.h"

#include "platform/local_clock.h"
#include "platform/locale_time_format.h"

#include <gtest/gtest.h>

#include <set>

namespace brisvane {
namespace {

using platform::LocaleTimeFormat;

constexpr TimeOfDay kEvening = 18 * 3600 + 30 * 60 + 5;

// The tests run with LC_ALL=C.UTF-8, which wine takes for the user locale en-US,
// whose long time format is h:mm:ss tt.
TEST(LocaleTimeFormatTest, TheUsersLongFormatShowsHoursMinutesAndSeconds) {
    const LocaleTimeFormat format;

    EXPECT_EQ(format.FormatTimeOfDay(kEvening), "6:30:05 PM");
    EXPECT_EQ(format.FormatTimeOfDay(0), "12:00:00 AM");
    EXPECT_EQ(format.FormatTimeOfDay(kSecondsPerDay - 1), "11:59:59 PM");
}

TEST(LocaleTimeFormatTest, EverySecondOfTheDayHasItsOwnText) {
    const LocaleTimeFormat format;
    std::set<std::string> texts;
    for (TimeOfDay t = 0; t < kSecondsPerDay; ++t) texts.insert(format.FormatTimeOfDay(t));
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kSecondsPerDay));
}

TEST(LocaleTimeFormatTest, NamedLocalesUseTheirOwnFormat) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"en-US", "6:30:05 PM"},    {"de-DE", "18:30:05"}, {"de_DE.UTF-8@euro", "18:30:05"},
        {"en_US", "6:30:05 PM"},    {"C", "18:30:05"},     {"", "18:30:05"},
        {"xx-Nowhere", "18:30:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleTimeFormat(c.name).FormatTimeOfDay(kEvening), c.text) << c.name;
    }
}

// Changes the user's long time format for one test and puts it back.
class UserTimeFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t saved[128] = {};
        ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, 128), 0);
        saved_ = saved;
    }
    void TearDown() override {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved_.c_str());
    }
    static void UseFormat(const wchar_t* picture) {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, picture));
    }

private:
    std::wstring saved_;
};

TEST_F(UserTimeFormatTest, TheUsersOwnFormatIsUsedWithSecondsAddedWhenItHasNone) {
    const struct {
        const wchar_t* picture;
        const char* text;
    } cases[] = {
        {L"HH:mm", "18:30:05"},
        {L"h:mm tt", "6:30:05 PM"},
        {L"tt hh:mm", "PM 06:30:05"},
        {L"H.mm", "18.30.05"},
        // Quoted text is kept; its characters come out in the ANSI code page
        // (the degree sign is \260 there).
        {L"H'\u00B0'mm", "18\26030:05"},
        // The narrow no-break space has no ANSI form: a plain space stands in.
        {L"h:mm:ss\u202Ftt", "6:30:05 PM"},
    };
    for (const auto& c : cases) {
        UseFormat(c.picture);
        EXPECT_EQ(LocaleTimeFormat().FormatTimeOfDay(kEvening), c.text) << c.text;
    }
}

TEST_F(UserTimeFormatTest, ANamedLocaleIgnoresTheUsersChanges) {
    UseFormat(L"HH:mm");
    EXPECT_EQ(LocaleTimeFormat("en-US").FormatTimeOfDay(kEvening), "6:30:05 PM");
}

TEST(LocalClockTest, ReadsTheLocalTimeOfDayToTheMillisecond) {
    const auto millisecondsOf = [](const SYSTEMTIME& time) {
        return (time.wHour * 3600 + time.wMinute * 60 + time.wSecond) * 1000 + time.wMilliseconds;
    };
    const auto dayOf = [](const SYSTEMTIME& time) {
        return DayNumberOf(time.wYear, time.wMonth, time.wDay);
    };
    SYSTEMTIME before;
    SYSTEMTIME after;
    LocalTime now;
    // Around midnight the readings may span two days; read again then.
    do {
        GetLocalTime(&before);
        now = platform::LocalClock().Now();
        GetLocalTime(&after);
    } while (dayOf(after) != dayOf(before));

    EXPECT_EQ(now.day, dayOf(before));
    EXPECT_GE(now.time * 1000 + now.millisecond, millisecondsOf(before));
    EXPECT_LE(now.time * 1000 + now.millisecond, millisecondsOf(after));
}

}  // namespace
}  // namespace brisvane
