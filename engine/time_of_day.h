// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace brisvane {

// A time of day as whole seconds since local midnight, 0 to 86399. There is no
// date part, so comparisons never look past midnight.
using TimeOfDay = int;

constexpr TimeOfDay kSecondsPerDay = 24 * 60 * 60;

// A local calendar day as a running count of days (the Julian day number), so
// consecutive dates differ by one whatever the month or year.
using DayNumber = long;

// The day number of a date of the Gregorian calendar, month and day from 1.
constexpr DayNumber DayNumberOf(int year, int month, int day) {
    // Counted from March, so the leap day ends a year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<DayNumber>(era) * 146097 + dayOfEra + 1721120;
}

// One reading of the local wall clock: the date and the time of day together,
// so a reading at midnight never mixes two days.
struct LocalTime {
    DayNumber day = 0;
    TimeOfDay time = 0;
    // Milliseconds into the second, 0 to 999: only the timer's pace reads them,
    // every alarm rule works in whole seconds.
    int millisecond = 0;
};

// The wall clock the engine reads. The program's clock is local time; tests
// pass a clock they can move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date, time of day and millisecond, fraction of a millisecond dropped.
    virtual LocalTime Now() const = 0;
    TimeOfDay CurrentTimeOfDay() const { return Now().time; }
};

// Turns a time of day into the text every display shows. Equal times must give
// equal texts and different seconds different texts, because the tick compares
// these texts.
class TimeFormat {
public:
    virtual ~TimeFormat() = default;
    virtual std::string FormatTimeOfDay(TimeOfDay t) const = 0;
};

// The two time services the tick and the alarm entry use, passed together.
struct TimeServices {
    const Clock& clock;
    const TimeFormat& format;

    LocalTime Now() const { return clock.Now(); }
    TimeOfDay CurrentTimeOfDay() const { return clock.CurrentTimeOfDay(); }
    std::string FormatTimeOfDay(TimeOfDay t) const { return format.FormatTimeOfDay(t); }
};

// Reads a 12-hour time with a trailing AM or PM designator ("6:30AM",
// " 6:30 pm ", "18:30 PM"); nullopt when the text is not a valid time.
std::optional<TimeOfDay> ParseTimeText(const std::string& text);

// The hour of t, 0 to 23.
constexpr int HourOf(TimeOfDay t) { return t / 3600; }

}  // namespace brisvane
