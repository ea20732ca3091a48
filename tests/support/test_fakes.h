#pragma once

// Stand-ins for the clock, the time format and the launcher, so tests move
// time by hand and see launches without starting anything.

#include "engine/player_launch.h"
#include "engine/time_of_day.h"

#include <cstdio>
#include <string>
#include <vector>

namespace brisvane::testing {

// A clock that stands still until the test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(TimeOfDay now = 0) : now_(now) {}
    TimeOfDay CurrentTimeOfDay() const override { return now_; }
    void Set(TimeOfDay now) { now_ = now; }
    void Advance(int seconds) { now_ = (now_ + seconds) % kSecondsPerDay; }

private:
    TimeOfDay now_;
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

// Records every launch and answers with a fixed result.
class RecordingLauncher : public ProgramLauncher {
public:
    struct Launch {
        std::string file, parameters, directory;
    };

    std::int32_t Open(const std::string& file, const std::string& parameters,
                      const std::string& directory) const override {
        launches.push_back({file, parameters, directory});
        return result;
    }

    mutable std::vector<Launch> launches;
    std::int32_t result = 42;
};

}  // namespace brisvane::testing
