#pragma once

#include <optional>
#include <string>

namespace brisvane {

// A time of day as whole seconds since local midnight, 0 to 86399. There is no
// date part, so comparisons never look past midnight.
using TimeOfDay = int;

constexpr TimeOfDay kSecondsPerDay = 24 * 60 * 60;

// The wall clock the engine reads. The program's clock is local time; tests
// pass a clock they can move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time of day, fraction of a second dropped.
    virtual TimeOfDay CurrentTimeOfDay() const = 0;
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

    TimeOfDay CurrentTimeOfDay() const { return clock.CurrentTimeOfDay(); }
    std::string FormatTimeOfDay(TimeOfDay t) const { return format.FormatTimeOfDay(t); }
};

// Reads a 12-hour time with a trailing AM or PM designator ("6:30AM",
// " 6:30 pm ", "18:30 PM"); nullopt when the text is not a valid time.
std::optional<TimeOfDay> ParseTimeText(const std::string& text);

// The hour of t, 0 to 23.
constexpr int HourOf(TimeOfDay t) { return t / 3600; }

}  // namespace brisvane
