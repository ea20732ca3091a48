// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include "support/application_suite.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace brisvane::desktop {
namespace {

using namespace std::chrono_literals;

class AlarmSoundTest : public testing::ApplicationSuite<> {
protected:
    // Beeps that follow each other at once, and a clock the test moves.
    AlarmSoundTiming Timing() {
        AlarmSoundTiming timing;
        timing.beepInterval = 0ms;
        timing.now = [this] { return now; };
        return timing;
    }

    int beeps = 0;
    std::chrono::steady_clock::time_point now{};
};

// Runs the event loop for a while without waiting: a timer of no interval
// that is still running fires in each round.
void RunEventRounds() {
    for (int round = 0; round < 50; ++round) QCoreApplication::processEvents();
}

// Windows' ring is the platform beep: once for a ring, and over and over
// while it repeats, until its bound is over or it is stopped.
TEST_F(AlarmSoundTest, TheBeepRepeatsUntilItsBoundOrStop) {
    AlarmSound sound(
        QStringLiteral("Brisvane"), QStringLiteral("org.example.Brisvane"), [this] { ++beeps; },
        Timing());
    sound.Play();
    EXPECT_EQ(beeps, 1);
    RunEventRounds();
    EXPECT_EQ(beeps, 1);

    sound.RepeatUntilStopped(1min);
    ASSERT_TRUE(QTest::qWaitFor([this] { return beeps >= 5; }, 10000));
    now += 1min;
    RunEventRounds();
    const int atTheBound = beeps;
    RunEventRounds();
    EXPECT_EQ(beeps, atTheBound);

    sound.RepeatUntilStopped(1min);
    ASSERT_TRUE(QTest::qWaitFor([this, more = beeps + 3] { return beeps >= more; }, 10000));
    sound.Stop();
    const int atTheStop = beeps;
    RunEventRounds();
    EXPECT_EQ(beeps, atTheStop);
}

}  // namespace
}  // namespace brisvane::desktop
