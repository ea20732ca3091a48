// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of the tick and of reading the alarm entry. The clock and the time
// format are as cheap as can be, so the figures are the engine's own.

#include "engine/alarm_tick.h"
#include "engine/time_of_day.h"
#include "support/test_fakes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace brisvane {
namespace {

constexpr TimeOfDay kNow = 6 * 3600 + 30 * 60 + 1;

class FixedClock : public Clock {
public:
    LocalTime Now() const override { return {testing::kFirstDay, kNow}; }
};

// "HH:MM:SS" by hand: eight characters, short enough to need no allocation.
class TrivialFormat : public TimeFormat {
public:
    std::string FormatTimeOfDay(TimeOfDay t) const override {
        const int h = t / 3600, m = t / 60 % 60, s = t % 60;
        const char text[8] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                              static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), ':',
                              static_cast<char>('0' + s / 10), static_cast<char>('0' + s % 10)};
        return std::string(text, sizeof text);
    }
};

struct Bench {
    FixedClock clock;
    TrivialFormat format;
    testing::NullOutlets outlets;
    AlarmState state;
    TimeServices time{clock, format};

    // Armed the day before, so today's ring is due.
    void Arm(TimeOfDay alarm) {
        state.AlarmTime = alarm;
        state.RungDay = testing::kFirstDay - 1;
        state.AlarmText = format.FormatTimeOfDay(alarm);
    }
};

// The reference: one call of the time format alone, through the interface as
// the tick makes it.
void BM_FormatOnly(benchmark::State& s) {
    TrivialFormat trivial;
    const TimeFormat* format = &trivial;
    TimeOfDay t = kNow;
    for (auto _ : s) {
        benchmark::DoNotOptimize(format);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(format->FormatTimeOfDay(t));
    }
}
BENCHMARK(BM_FormatOnly);

// During the alarm's own second: one reading, one format, one comparison.
void BM_TickSkipped(benchmark::State& s) {
    Bench b;
    b.Arm(kNow);
    for (auto _ : s) Tick(b.state, b.outlets, b.time);
}
BENCHMARK(BM_TickSkipped);

// An armed alarm later in the day: the tick of almost every second.
void BM_TickPlain(benchmark::State& s) {
    Bench b;
    b.Arm(kNow + 3600);
    for (auto _ : s) {
        Tick(b.state, b.outlets, b.time);
        benchmark::DoNotOptimize(b.state.ClockText);
    }
}
BENCHMARK(BM_TickPlain);

void BM_TickNoAlarm(benchmark::State& s) {
    Bench b;
    for (auto _ : s) {
        Tick(b.state, b.outlets, b.time);
        benchmark::DoNotOptimize(b.state.ClockText);
    }
}
BENCHMARK(BM_TickNoAlarm);

// Rings on every iteration: the day's ring is undone each time.
void BM_TickRinging(benchmark::State& s) {
    Bench b;
    b.Arm(kNow - 1);
    for (auto _ : s) {
        b.state.RungDay = testing::kFirstDay - 1;
        Tick(b.state, b.outlets, b.time);
        benchmark::DoNotOptimize(b.state.RungDay);
    }
}
BENCHMARK(BM_TickRinging);

void BM_ParseTimeText(benchmark::State& s, const std::string& text) {
    for (auto _ : s) benchmark::DoNotOptimize(ParseTimeText(text));
}
BENCHMARK_CAPTURE(BM_ParseTimeText, Short, std::string("6:30AM"));
BENCHMARK_CAPTURE(BM_ParseTimeText, Seconds, std::string("  11:59:59 PM  "));
BENCHMARK_CAPTURE(BM_ParseTimeText, Rejected, std::string("12/22/2026 6:30 PM"));

}  // namespace
}  // namespace brisvane
