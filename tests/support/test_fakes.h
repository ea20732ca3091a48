// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Stand-ins for the clock, the time format, the outlets and the launcher, so
// tests move time by hand and see every effect without a window or a process.

#include "engine/alarm_state.h"
#include "engine/player_launch.h"
#include "engine/time_of_day.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace brisvane::testing {

// A time of day written as the clock shows it.
constexpr TimeOfDay At(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

// Outlets that do nothing; tests and benchmarks override what they watch.
class NullOutlets : public AlarmOutlets {
public:
    void ShowClockText(const std::string&) override {}
    void ShowAlarmText(const std::string&) override {}
    void SoundBeep() override {}
    void LaunchPlayer() override {}
    void ShowInvalidTimeMessage() override {}
    void ClearEntry() override {}
    void SetAlertUpperText(const std::string&) override {}
    void SetAlertLowerText(const std::string&) override {}
    void ShowAlert() override {}
    void ShowRingingAlert() override {}
};

// The day fake clocks start on, 2026-12-22.
constexpr DayNumber kFirstDay = DayNumberOf(2026, 12, 22);

// A clock that stands still until the test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(TimeOfDay now = 0, DayNumber day = kFirstDay) : now_{day, now} {}
    LocalTime Now() const override { return now_; }
    // Another time of the same day.
    void Set(TimeOfDay now) { now_.time = now; }
    void SetDay(DayNumber day) { now_.day = day; }
    void SetMillisecond(int millisecond) { now_.millisecond = millisecond; }
    // Moves on by `seconds`, into the next days past midnight.
    void Advance(int seconds) { now_ = Later(now_, seconds); }

    static LocalTime Later(LocalTime t, int seconds) {
        const long total = t.time + static_cast<long>(seconds);
        return {t.day + total / kSecondsPerDay, static_cast<TimeOfDay>(total % kSecondsPerDay)};
    }

private:
    LocalTime now_;
};

// A clock that moves on by `step` seconds each time it is read, so a test sees
// which reading each step of the tick used. Goes on into the next day.
class AdvancingClock : public Clock {
public:
    AdvancingClock(TimeOfDay first, int step, DayNumber day = kFirstDay)
        : next_{day, first}, step_(step) {}
    LocalTime Now() const override {
        const LocalTime now = next_;
        next_ = FakeClock::Later(next_, step_);
        ++reads;
        return now;
    }

    mutable int reads = 0;

private:
    mutable LocalTime next_;
    int step_;
};

// 24-hour "HH:MM:SS", the same on every machine.
class PlainTimeFormat : public TimeFormat {
public:
    std::string FormatTimeOfDay(TimeOfDay t) const override {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        return text;
    }
};

// Records every outlet call with its argument, in order, as "Name(argument)".
class RecordingOutlets : public AlarmOutlets {
public:
    void ShowClockText(const std::string& text) override { Record("ShowClockText", text); }
    void ShowAlarmText(const std::string& text) override { Record("ShowAlarmText", text); }
    void SoundBeep() override { Record("SoundBeep"); }
    void LaunchPlayer() override { Record("LaunchPlayer"); }
    void ShowInvalidTimeMessage() override {
        Record("ShowInvalidTimeMessage");
        // Runs while the message is "open", as the timer does in the program.
        if (whileMessageOpen) whileMessageOpen();
    }
    void ClearEntry() override { Record("ClearEntry"); }
    void SetAlertUpperText(const std::string& text) override { Record("SetAlertUpperText", text); }
    void SetAlertLowerText(const std::string& text) override { Record("SetAlertLowerText", text); }
    void ShowAlert() override { Record("ShowAlert"); }
    void ShowRingingAlert() override { Record("ShowRingingAlert"); }

    // Returns the calls so far and starts a fresh record.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    std::function<void()> whileMessageOpen;

private:
    void Record(const char* name, const std::string& argument = std::string()) {
        calls.push_back(std::string(name) + "(" + argument + ")");
    }
};

// Records every launch and answers with a fixed result, at once, or, with
// `answerLater`, when the test calls the launch's `done`.
class RecordingLauncher : public ProgramLauncher {
public:
    struct Launch {
        std::string file, parameters, directory;
        LaunchDone done;
    };

    void Open(const std::string& file, const std::string& parameters, const std::string& directory,
              LaunchDone done) const override {
        launches.push_back({file, parameters, directory, done});
        if (!answerLater) done(result);
    }

    mutable std::vector<Launch> launches;
    LaunchResult result;
    bool answerLater = false;
};

}  // namespace brisvane::testing
