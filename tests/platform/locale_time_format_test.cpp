// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/locale_time_format.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace brisvane::platform {
namespace {

struct LocaleCase {
    const char* name;
    // A locale name for the named constructor; when absent the format comes
    // from the environment below.
    std::optional<std::string> locale;
    std::optional<std::string> lcAll, lcTime, lang;
    bool twelveHour;
    std::string midnight, lastSecond, halfPastSix;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class LocaleFormat : public ::testing::TestWithParam<LocaleCase> {
protected:
    std::unique_ptr<LocaleTimeFormat> MakeFormat() {
        const LocaleCase& c = GetParam();
        if (c.locale) return std::make_unique<LocaleTimeFormat>(*c.locale);
        environment_.Set("LC_ALL", c.lcAll);
        environment_.Set("LC_TIME", c.lcTime);
        environment_.Set("LANG", c.lang);
        return std::make_unique<LocaleTimeFormat>();
    }

private:
    testing::ScopedEnvironment environment_;
};

// Digits and colons for hours, minutes and seconds, then AM or PM where the
// locale has them: no zone name, no other letters.
bool IsClockText(std::string text, bool twelveHour) {
    if (twelveHour) {
        if (text.size() < 3) return false;
        const std::string designator = text.substr(text.size() - 3);
        if (designator != " AM" && designator != " PM") return false;
        text.resize(text.size() - 3);
    }
    return std::count(text.begin(), text.end(), ':') == 2 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

TEST_P(LocaleFormat, ShowsEverySecondOfTheDayAsItsOwnClockText) {
    const LocaleCase& c = GetParam();
    const std::unique_ptr<LocaleTimeFormat> format = MakeFormat();
    EXPECT_EQ(format->FormatTimeOfDay(0), c.midnight);
    EXPECT_EQ(format->FormatTimeOfDay(kSecondsPerDay - 1), c.lastSecond);
    EXPECT_EQ(format->FormatTimeOfDay(6 * 3600 + 30 * 60), c.halfPastSix);

    std::set<std::string> texts;
    for (TimeOfDay t = 0; t < kSecondsPerDay; ++t) {
        const std::string text = format->FormatTimeOfDay(t);
        if (!IsClockText(text, c.twelveHour)) {
            ADD_FAILURE() << "second " << t << " gives \"" << text << "\"";
            break;
        }
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kSecondsPerDay));
}

const std::nullopt_t unset = std::nullopt;
const char* const k12[] = {"12:00:00 AM", "11:59:59 PM", "6:30:00 AM"};
const char* const k24[] = {"00:00:00", "23:59:59", "06:30:00"};

// The environment rows name locales the machine need not have installed: the
// format comes from the locale data Qt carries. Each row's winner differs from
// the variables it must win over, in 12 against 24 hours.
const LocaleCase kLocaleCases[] = {
    {"EnUs", "en_US", unset, unset, unset, true, k12[0], k12[1], k12[2]},
    {"DeDe", "de_DE", unset, unset, unset, false, k24[0], k24[1], k24[2]},
    {"C", "C", unset, unset, unset, false, k24[0], k24[1], k24[2]},
    {"LcAllFirst", unset, "en_US.UTF-8", "de_DE.UTF-8", "de_DE", true, k12[0], k12[1], k12[2]},
    {"LcAllCFirst", unset, "C.UTF-8", "en_US.UTF-8", "en_US", false, k24[0], k24[1], k24[2]},
    {"EmptyLcAllIsUnset", unset, "", "en_US.UTF-8", "de_DE", true, k12[0], k12[1], k12[2]},
    {"LcTimeBeforeLang", unset, unset, "de_DE@euro", "en_US.UTF-8", false, k24[0], k24[1], k24[2]},
    {"LangLast", unset, unset, unset, "en_US.UTF-8", true, k12[0], k12[1], k12[2]},
    {"NothingSetIsC", unset, unset, unset, unset, false, k24[0], k24[1], k24[2]},
};

INSTANTIATE_TEST_SUITE_P(Cases, LocaleFormat, ::testing::ValuesIn(kLocaleCases),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace brisvane::platform
