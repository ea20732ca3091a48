// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/alarm_tick.h"
#include "engine/alarm_entry.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace brisvane {
namespace {

using testing::AdvancingClock;
using testing::FakeClock;
using testing::PlainTimeFormat;
using testing::RecordingOutlets;

using testing::At;
// Named values for ArmAlarm's AM/PM argument. The choice matters for entries such as 4:00, which
// kPm turns into 16:00, and 12:00, which kAm turns into midnight.
constexpr bool kAm = true;
constexpr bool kPm = false;

// The full call list of a tick that only moves the clock on. The lists are compared whole and in
// order, so an extra, missing or swapped call does not count as quiet.
std::vector<std::string> QuietCalls(const std::string& clock) {
    return {"ShowClockText(" + clock + ")", "SetAlertUpperText(" + clock + ")"};
}

// The four ring calls come first, then the same two display calls as on a quiet tick. The wake-up
// text is set before the alert is shown.
std::vector<std::string> RingCalls(const std::string& clock) {
    return {"SoundBeep()",    "SetAlertLowerText(WAKE UP !!!)", "ShowRingingAlert()",
            "LaunchPlayer()", "ShowClockText(" + clock + ")",   "SetAlertUpperText(" + clock + ")"};
}

// What one tick did, told apart by its outlet calls.
enum class Outcome { Skipped, Quiet, Rings, Unexpected };

// Lets a failed comparison print a word instead of a number. The enumerator's value is the index
// into the array, so the names must stay in the order of the enum.
std::ostream& operator<<(std::ostream& os, Outcome o) {
    const char* names[] = {"Skipped", "Quiet", "Rings", "Unexpected"};
    return os << names[static_cast<int>(o)];
}

// `clock` is the time text the tick should have shown. A tick that displays another second matches
// neither list and gives Unexpected, which no timeline asks for, so it fails there.
Outcome OutcomeOf(const std::vector<std::string>& calls, const std::string& clock) {
    if (calls.empty()) return Outcome::Skipped;
    if (calls == QuietCalls(clock)) return Outcome::Quiet;
    if (calls == RingCalls(clock)) return Outcome::Rings;
    return Outcome::Unexpected;
}

// One step of a timeline: on `day` (counted from the first) at `at`, either
// the user arms an alarm, or a tick runs.
struct Step {
    const char* entry = nullptr;  // set: arm with this entry text
    bool am = kAm;
    // May be negative: -365 puts the step a year before the first day.
    int day = 0;
    TimeOfDay at = 0;
    Outcome outcome = Outcome::Quiet;
};

// The outcome given here is a filler. The test loop goes on to the next step after arming and does
// not look at it.
Step Arm(int day, TimeOfDay at, const char* entry, bool am = kAm) {
    return {entry, am, day, at, Outcome::Quiet};
}
// The null entry is what marks the step as a tick; the AM value beside it goes unread.
Step TickAt(int day, TimeOfDay at, Outcome outcome) { return {nullptr, kAm, day, at, outcome}; }

// The steps run in the order listed, and neither day nor time has to increase. Going back stands
// for a clock or date that was set back, and a gap stands for a machine asleep or a clock set
// forward.
struct Timeline {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument type and prints the name for the parameter, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }

class TickTimelineTest : public ::testing::TestWithParam<Timeline> {};

// One AlarmState is carried through the whole timeline, so each outcome depends on the steps
// before it. No ticks run between the listed ones: the clock jumps straight to each step's day and
// time.
TEST_P(TickTimelineTest, EachTickDoesWhatTheRulesSay) {
    FakeClock clock;
    PlainTimeFormat format;
    const TimeServices time{clock, format};
    AlarmState state;
    RecordingOutlets outlets;

    const std::vector<Step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // The clock is set before either kind of step because arming depends on the current time
        // too. In ArmedForAPastTimeWaitsForTomorrow, 7:00 is armed at 15:00 and the tick at
        // 15:00:01 must stay quiet, which works only if arming sees that 7:00 has passed.
        clock.SetDay(testing::kFirstDay + step.day);
        clock.Set(step.at);
        // This tests the pointer, not the text. An empty string is still an arming step, one with
        // an invalid entry, as InvalidEntryDisarms uses it.
        if (step.entry) {
            ArmAlarm(state, outlets, time, step.entry, step.am);
            // Drops the calls made by arming, so that the next tick is judged by its own calls
            // alone.
            outlets.Take();
            continue;
        }
        const std::string shown = format.FormatTimeOfDay(step.at);
        // The step number starts at 0 and counts the arming steps as well.
        SCOPED_TRACE("step " + std::to_string(i) + ", tick on day " + std::to_string(step.day) +
                     " at " + shown);
        // Kept from before the tick because a skipped tick must leave the clock text as it was,
        // while a quiet or ringing one must replace it.
        const std::string clockTextBefore = state.ClockText;

        Tick(state, outlets, time);

        const std::vector<std::string> calls = outlets.Take();
        EXPECT_EQ(OutcomeOf(calls, shown), step.outcome) << ::testing::PrintToString(calls);
        EXPECT_EQ(state.ClockText, step.outcome == Outcome::Skipped ? clockTextBefore : shown);
    }
}

using O = Outcome;

// With a tick every second, an alarm for 6:30 is silent at 06:30:00, where the clock text equals
// the alarm text, and rings at 06:30:01. That ring uses up the day, so a second tick at 06:30:01
// is quiet, and so is one after the clock is set back and reaches 06:30:01 again. If the ticks
// around the alarm were missed, the first later tick rings once, however many days went by: armed
// on day 0 at 22:00, next tick on day 3 at 07:10, one ring.
const Timeline kTimelines[] = {
    {"SkipsItsOwnSecondAndRingsOneSecondLate",
     {Arm(0, At(6, 29), "6:30"), TickAt(0, At(6, 29, 59), O::Quiet),
      TickAt(0, At(6, 30, 0), O::Skipped), TickAt(0, At(6, 30, 0), O::Skipped),
      TickAt(0, At(6, 30, 1), O::Rings), TickAt(0, At(6, 30, 1), O::Quiet),
      TickAt(0, At(6, 30, 2), O::Quiet)}},
    {"RingsOnceEachDay",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 30, 1), O::Rings), TickAt(0, At(12, 0), O::Quiet),
      TickAt(0, At(23, 59, 59), O::Quiet), TickAt(1, At(0, 0, 0), O::Quiet),
      TickAt(1, At(6, 29, 59), O::Quiet), TickAt(1, At(6, 30, 0), O::Skipped),
      TickAt(1, At(6, 30, 1), O::Rings), TickAt(1, At(6, 30, 2), O::Quiet),
      TickAt(2, At(6, 30, 1), O::Rings)}},
    {"ArmedInTheEveningRingsNextMorning",
     {Arm(1, At(22, 0), "6:30"), TickAt(1, At(22, 0, 1), O::Quiet),
      TickAt(1, At(23, 59, 59), O::Quiet), TickAt(2, At(0, 0, 0), O::Quiet),
      TickAt(2, At(6, 29, 59), O::Quiet), TickAt(2, At(6, 30, 0), O::Skipped),
      TickAt(2, At(6, 30, 1), O::Rings), TickAt(2, At(6, 30, 2), O::Quiet)}},
    {"ArmedDuringItsOwnSecondRingsToday",
     {Arm(0, At(6, 30), "6:30"), TickAt(0, At(6, 30, 0), O::Skipped),
      TickAt(0, At(6, 30, 1), O::Rings)}},
    {"ArmedLaterAfterTheDaysRingRingsTheNewTimeToday",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 30, 1), O::Rings), TickAt(0, At(15, 0), O::Quiet),
      Arm(0, At(15, 0), "4:00", kPm), TickAt(0, At(15, 0, 1), O::Quiet),
      TickAt(0, At(16, 0, 0), O::Skipped), TickAt(0, At(16, 0, 1), O::Rings),
      TickAt(1, At(16, 0, 1), O::Rings)}},
    {"ArmedForAPastTimeWaitsForTomorrow",
     {Arm(0, At(15, 0), "7:00"), TickAt(0, At(15, 0, 1), O::Quiet),
      TickAt(0, At(23, 59, 59), O::Quiet), TickAt(1, At(0, 0, 0), O::Quiet),
      TickAt(1, At(7, 0, 1), O::Rings)}},
    {"MidnightAlarmRingsEachNightButNotWhenArmed",
     {Arm(0, At(15, 0), "12:00"), TickAt(0, At(15, 0, 1), O::Quiet),
      TickAt(0, At(23, 59, 59), O::Quiet), TickAt(1, At(0, 0, 0), O::Skipped),
      TickAt(1, At(0, 0, 1), O::Rings), TickAt(1, At(12, 0), O::Quiet),
      TickAt(2, At(0, 0, 0), O::Skipped), TickAt(2, At(0, 0, 1), O::Rings),
      TickAt(3, At(0, 0, 1), O::Rings), TickAt(3, At(0, 0, 2), O::Quiet)}},
    // Its own second is skipped, so it rings at the next day's first second.
    {"AlarmAtTheDaysLastSecondRingsAtMidnight",
     {Arm(0, At(23, 0), "11:59:59", kPm), TickAt(0, At(23, 59, 59), O::Skipped),
      TickAt(1, At(0, 0, 0), O::Rings), TickAt(1, At(0, 0, 1), O::Quiet),
      TickAt(1, At(23, 59, 59), O::Skipped), TickAt(2, At(0, 0, 0), O::Rings)}},
    {"ClockSetForwardPastTheAlarmRingsOnce",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 0, 1), O::Quiet), TickAt(0, At(9, 15), O::Rings),
      TickAt(0, At(9, 15, 1), O::Quiet)}},
    {"AsleepOvernightRingsOnWaking",
     {Arm(0, At(22, 0), "6:30"), TickAt(0, At(22, 0, 1), O::Quiet), TickAt(1, At(7, 10), O::Rings),
      TickAt(1, At(7, 10, 1), O::Quiet), TickAt(2, At(6, 30, 1), O::Rings)}},
    {"AsleepForDaysRingsOnceOnWaking",
     {Arm(0, At(22, 0), "6:30"), TickAt(3, At(7, 10), O::Rings), TickAt(3, At(7, 10, 1), O::Quiet),
      TickAt(4, At(6, 30, 1), O::Rings)}},
    // The evening's ring never came; it comes when the machine wakes.
    {"EveningAlarmMissedOvernightRingsOnWaking",
     {Arm(0, At(22, 0), "11:00", kPm), TickAt(1, At(7, 0), O::Rings),
      TickAt(1, At(7, 0, 1), O::Quiet), TickAt(1, At(23, 0, 1), O::Rings)}},
    {"ClockSetBackAfterTheRingRingsNoMoreThatDay",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 30, 1), O::Rings), TickAt(0, At(6, 31), O::Quiet),
      TickAt(0, At(6, 20), O::Quiet), TickAt(0, At(6, 30, 0), O::Skipped),
      TickAt(0, At(6, 30, 1), O::Quiet), TickAt(0, At(23, 59, 59), O::Quiet),
      TickAt(1, At(6, 30, 1), O::Rings)}},
    // A clock a year ahead corrected back: the alarm is not held back a year.
    {"DateSetBackRingsAtTheNextAlarmTime",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 30, 1), O::Rings), TickAt(-365, At(8, 0), O::Quiet),
      TickAt(-365, At(12, 0), O::Quiet), TickAt(-364, At(6, 30, 1), O::Rings)}},
    // The example in alarm_tick.h: armed after its time, then the clock is
    // corrected back before it the same morning.
    {"ClockSetBackBeforeAPassedAlarmRingsIt",
     {Arm(1, At(7, 0), "6:30"), TickAt(1, At(7, 0, 1), O::Quiet), TickAt(1, At(6, 0), O::Quiet),
      TickAt(1, At(6, 30, 0), O::Skipped), TickAt(1, At(6, 30, 1), O::Rings),
      TickAt(1, At(6, 0), O::Quiet), TickAt(1, At(6, 30, 1), O::Quiet),
      TickAt(2, At(6, 30, 1), O::Rings)}},
    {"ClockSetBackIntoTheAlarmsOwnSecondRingsAtItsEnd",
     {Arm(1, At(7, 0), "6:30"), TickAt(1, At(6, 30, 0), O::Skipped),
      TickAt(1, At(6, 30, 1), O::Rings)}},
    {"DateSetBackBeforeAPassedAlarmRingsIt",
     {Arm(1, At(7, 0), "6:30"), TickAt(0, At(12, 0), O::Quiet), TickAt(0, At(23, 59, 59), O::Quiet),
      TickAt(1, At(6, 30, 1), O::Rings), TickAt(1, At(6, 30, 2), O::Quiet)}},
    {"ClockSetBackNotBelowAPassedAlarmWaitsForTomorrow",
     {Arm(1, At(7, 0), "6:30"), TickAt(1, At(6, 45), O::Quiet), TickAt(1, At(23, 0), O::Quiet),
      TickAt(2, At(6, 30, 1), O::Rings)}},
    // Setting the same time again does not undo the ring it has had; a new
    // time has not rung yet.
    {"TheArmedTimeSetAgainKeepsItsRingThroughASetBack",
     {Arm(1, At(6, 0), "6:30"), TickAt(1, At(6, 30, 1), O::Rings), Arm(1, At(7, 0), "6:30"),
      TickAt(1, At(6, 0), O::Quiet), Arm(1, At(6, 10), "6:30"), TickAt(1, At(6, 30, 1), O::Quiet),
      TickAt(2, At(6, 30, 1), O::Rings)}},
    {"ANewTimeArmedAfterItsHourRingsAfterASetBack",
     {Arm(1, At(6, 0), "6:30"), TickAt(1, At(6, 30, 1), O::Rings), Arm(1, At(7, 0), "6:45"),
      TickAt(1, At(6, 40), O::Quiet), TickAt(1, At(6, 45, 1), O::Rings),
      TickAt(1, At(6, 45, 2), O::Quiet)}},
    // Set back across midnight after the ring and forward again: the morning
    // that rang stays quiet, and the next one rings.
    {"DateSetBackAcrossMidnightAndForwardRingsThatDayOnce",
     {Arm(1, At(6, 0), "6:30"), TickAt(1, At(6, 30, 1), O::Rings), TickAt(0, At(23, 0), O::Quiet),
      TickAt(1, At(6, 30, 1), O::Quiet), TickAt(1, At(6, 30, 2), O::Quiet),
      TickAt(0, At(23, 30), O::Quiet), TickAt(1, At(7, 0), O::Quiet),
      TickAt(2, At(6, 30, 1), O::Rings)}},
    // A new time has not rung on the days the old one did.
    {"ANewTimeRingsOnADayTheOldOneRang",
     {Arm(1, At(6, 0), "6:30"), TickAt(1, At(6, 30, 1), O::Rings), TickAt(0, At(23, 0), O::Quiet),
      Arm(0, At(23, 0), "6:45"), TickAt(1, At(6, 45, 1), O::Rings)}},
    {"NoAlarmNeverRings",
     {TickAt(0, At(0, 0, 0), O::Quiet), TickAt(0, At(6, 30, 0), O::Quiet),
      TickAt(1, At(23, 59, 59), O::Quiet)}},
    {"InvalidEntryDisarms",
     {Arm(0, At(6, 0), "6:30"), TickAt(0, At(6, 0, 1), O::Quiet), Arm(0, At(6, 10), ""),
      TickAt(0, At(6, 30, 1), O::Quiet), TickAt(1, At(6, 30, 1), O::Quiet)}},
};

// The timeline's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, TickTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

// GoogleTest builds a new fixture for each test, so the state and the recorded calls start fresh.
// The clock is left to the tests, since some need one that moves when it is read.
class TickTest : public ::testing::Test {
protected:
    // Armed the day before, so today's ring is due.
    void ArmAtHalfPastSix() {
        // The fields are set directly instead of through ArmAlarm, so no outlet call is recorded
        // and no clock reading is used up before the tick under test. The alarm text has to come
        // from the same format as the clock text, or the alarm's own second would not be
        // recognised.
        state.AlarmTime = At(6, 30);
        state.RungDay = testing::kFirstDay - 1;
        state.AlarmText = format.FormatTimeOfDay(At(6, 30));
    }

    PlainTimeFormat format;
    AlarmState state;
    RecordingOutlets outlets;
};

TEST_F(TickTest, RingCallsTheOutletsInOrder) {
    ArmAtHalfPastSix();
    FakeClock clock(At(6, 30, 1));

    Tick(state, outlets, {clock, format});

    // Written out instead of taken from RingCalls, so the order the timelines rely on is also
    // stated independently of that helper.
    EXPECT_EQ(outlets.calls,
              (std::vector<std::string>{"SoundBeep()", "SetAlertLowerText(WAKE UP !!!)",
                                        "ShowRingingAlert()", "LaunchPlayer()",
                                        "ShowClockText(06:30:01)", "SetAlertUpperText(06:30:01)"}));
    // The ring is noted under the day of the reading, which is what keeps the rest of that day
    // quiet.
    EXPECT_EQ(state.RungDay, testing::kFirstDay);
    EXPECT_EQ(state.ClockText, "06:30:01");
}

// A clock that moves on one second per read shows which reading each step used.
TEST_F(TickTest, SkipUsesTheFirstReadingAndStopsThere) {
    ArmAtHalfPastSix();
    // A known earlier text, so that a skipped tick that wrote the clock text would show up below.
    state.ClockText = "06:29:59";
    // The first reading gives 06:30:00 and a second would give 06:30:01, which is late enough to
    // ring. A tick that read the clock again after its check for the alarm's own second would
    // therefore be caught.
    AdvancingClock clock(At(6, 30, 0), 1);

    Tick(state, outlets, {clock, format});

    EXPECT_TRUE(outlets.calls.empty());
    EXPECT_EQ(clock.reads, 1);
    EXPECT_EQ(state.ClockText, "06:29:59");
}

// A tick that starts at 06:29:59.999 finds 06:30:00 at any later reading: it
// must neither ring then nor show the alarm's own second.
TEST_F(TickTest, OneReadingDecidesTheWholeTick) {
    ArmAtHalfPastSix();
    // One clock serves all three ticks. With one reading each they see 06:29:59, 06:30:00 and
    // 06:30:01, so they must be quiet, skipped and ringing in turn. An extra reading in any tick
    // would shift the ones after it.
    AdvancingClock clock(At(6, 29, 59), 1);
    const TimeServices time{clock, format};

    Tick(state, outlets, time);
    EXPECT_EQ(outlets.Take(), QuietCalls("06:29:59"));
    EXPECT_EQ(clock.reads, 1);

    Tick(state, outlets, time);  // 06:30:00
    EXPECT_EQ(outlets.Take(), std::vector<std::string>());

    Tick(state, outlets, time);
    EXPECT_EQ(outlets.Take(), RingCalls("06:30:01"));
    // One reading for each of the three ticks, the skipped one included.
    EXPECT_EQ(clock.reads, 3);
    EXPECT_EQ(state.ClockText, "06:30:01");
}

// A nested event loop inside an outlet (a modal report of a failed beep)
// runs the next ticks before the ring has finished.
class ReenteringOutlets : public RecordingOutlets {
public:
    // Runs inside the next beep, once. While it is empty, a beep is only recorded.
    std::function<void()> duringBeep;
    void SoundBeep() override {
        // Recorded before the hook runs, so the outer beep stands ahead of any calls the nested
        // ticks make.
        RecordingOutlets::SoundBeep();
        // The hook is emptied before it is called. If a nested tick did ring, its beep would find
        // no hook, and the test would fail on its counts instead of recursing without end. The
        // temporary returned by the exchange keeps the function alive while it runs.
        if (duringBeep) std::exchange(duringBeep, nullptr)();
    }
};

// The beep is the first outlet call of a ring, so the nested ticks at 06:30:01 and 06:30:02 run
// while the rest of the ring is still to come. Both are past the alarm. A Tick that noted the
// day's ring only after its outlets had returned would ring again from in here.
TEST_F(TickTest, ATickRunFromInsideTheRingDoesNotRingAgain) {
    ArmAtHalfPastSix();
    FakeClock clock(At(6, 30, 1));
    const TimeServices time{clock, format};
    ReenteringOutlets reentering;
    reentering.duringBeep = [&] {
        Tick(state, reentering, time);
        // `time` refers to this clock and holds no copy of it, so the second nested tick sees
        // 06:30:02.
        clock.Advance(1);
        Tick(state, reentering, time);
    };

    Tick(state, reentering, time);

    // Only the ring calls are counted, because the display calls of the nested ticks are recorded
    // in between those of the outer one.
    EXPECT_EQ(std::count(reentering.calls.begin(), reentering.calls.end(), "SoundBeep()"), 1);
    EXPECT_EQ(std::count(reentering.calls.begin(), reentering.calls.end(), "LaunchPlayer()"), 1);
    EXPECT_EQ(state.RungDay, testing::kFirstDay);
}

}  // namespace
}  // namespace brisvane
