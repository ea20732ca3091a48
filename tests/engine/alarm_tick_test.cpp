#include "engine/alarm_tick.h"
#include "engine/alarm_entry.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brisvane {
namespace {

using testing::AdvancingClock;
using testing::FakeClock;
using testing::PlainTimeFormat;
using testing::RecordingOutlets;

using testing::At;
constexpr bool kAm = true;
constexpr bool kPm = false;

std::vector<std::string> QuietCalls(const std::string& clock) {
    return {"ShowClockText(" + clock + ")", "SetAlertUpperText(" + clock + ")"};
}

std::vector<std::string> RingCalls(const std::string& clock) {
    return {"SoundBeep()", "SetAlertLowerText(WAKE UP !!!)", "LaunchPlayer()",
            "ShowClockText(" + clock + ")", "SetAlertUpperText(" + clock + ")"};
}

// What one tick did, told apart by its outlet calls.
enum class Outcome { Skipped, Quiet, Rings, Unexpected };

std::ostream& operator<<(std::ostream& os, Outcome o) {
    const char* names[] = {"Skipped", "Quiet", "Rings", "Unexpected"};
    return os << names[static_cast<int>(o)];
}

Outcome OutcomeOf(const std::vector<std::string>& calls, const std::string& clock) {
    if (calls.empty()) return Outcome::Skipped;
    if (calls == QuietCalls(clock)) return Outcome::Quiet;
    if (calls == RingCalls(clock)) return Outcome::Rings;
    return Outcome::Unexpected;
}

// One step of a timeline: either the user arms an alarm, or the clock shows
// `at` and a tick runs.
struct Step {
    const char* entry = nullptr;  // set: arm with this entry text
    bool am = kAm;
    TimeOfDay at = 0;
    Outcome outcome = Outcome::Quiet;
    bool rungAfter = false;
};

Step Arm(const char* entry, bool am) { return {entry, am, 0, Outcome::Quiet, false}; }
Step TickAt(TimeOfDay at, Outcome outcome, bool rungAfter) {
    return {nullptr, kAm, at, outcome, rungAfter};
}

struct Timeline {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }

class TickTimelineTest : public ::testing::TestWithParam<Timeline> {};

TEST_P(TickTimelineTest, EachTickDoesWhatTheRulesSay) {
    FakeClock clock;
    PlainTimeFormat format;
    const TimeServices time{clock, format};
    AlarmState state;
    RecordingOutlets outlets;

    const std::vector<Step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.entry) {
            ArmAlarm(state, outlets, time, step.entry, step.am);
            outlets.Take();
            continue;
        }
        const std::string shown = format.FormatTimeOfDay(step.at);
        SCOPED_TRACE("step " + std::to_string(i) + ", tick at " + shown);
        clock.Set(step.at);
        const std::string clockTextBefore = state.ClockText;

        Tick(state, outlets, time);

        const std::vector<std::string> calls = outlets.Take();
        EXPECT_EQ(OutcomeOf(calls, shown), step.outcome) << ::testing::PrintToString(calls);
        EXPECT_EQ(state.Rung, step.rungAfter);
        EXPECT_EQ(state.ClockText, step.outcome == Outcome::Skipped ? clockTextBefore : shown);
    }
}

using O = Outcome;

const Timeline kTimelines[] = {
    {"SkipsItsOwnSecondAndRingsOneSecondLate",
     {Arm("6:30", kAm), TickAt(At(6, 29, 59), O::Quiet, false),
      TickAt(At(6, 30, 0), O::Skipped, false), TickAt(At(6, 30, 0), O::Skipped, false),
      TickAt(At(6, 30, 1), O::Rings, true), TickAt(At(6, 30, 1), O::Quiet, true),
      TickAt(At(6, 30, 2), O::Quiet, true)}},
    {"RingsOncePerDayAndReArmsAfterMidnight",
     {Arm("6:30", kAm), TickAt(At(6, 30, 1), O::Rings, true), TickAt(At(12, 0), O::Quiet, true),
      TickAt(At(23, 59, 59), O::Quiet, true), TickAt(At(0, 0, 0), O::Quiet, false),
      TickAt(At(6, 29, 59), O::Quiet, false), TickAt(At(6, 30, 0), O::Skipped, false),
      TickAt(At(6, 30, 1), O::Rings, true)}},
    {"PastAlarmRingsOnTheNextTick",
     {Arm("6:30", kAm), TickAt(At(15, 0), O::Rings, true), TickAt(At(15, 0, 1), O::Quiet, true)}},
    {"ArmingLaterWhileRungRingsTheNewTimeToday",
     {Arm("6:30", kAm), TickAt(At(6, 30, 1), O::Rings, true), TickAt(At(15, 0), O::Quiet, true),
      Arm("4:00", kPm), TickAt(At(15, 0, 1), O::Quiet, false),
      TickAt(At(16, 0, 0), O::Skipped, false), TickAt(At(16, 0, 1), O::Rings, true)}},
    {"ArmingEarlierWhileRungWaitsForTomorrow",
     {Arm("6:30", kAm), TickAt(At(6, 30, 1), O::Rings, true), TickAt(At(15, 0), O::Quiet, true),
      Arm("7:00", kAm), TickAt(At(15, 0, 1), O::Quiet, true),
      TickAt(At(23, 59, 59), O::Quiet, true), TickAt(At(0, 0, 0), O::Quiet, false),
      TickAt(At(7, 0, 1), O::Rings, true)}},
    {"MidnightAlarmRingsOnceAndIsNeverReArmed",
     {Arm("12:00", kAm), TickAt(At(0, 0, 0), O::Skipped, false),
      TickAt(At(0, 0, 1), O::Rings, true), TickAt(At(23, 59, 59), O::Quiet, true),
      TickAt(At(0, 0, 0), O::Skipped, true), TickAt(At(0, 0, 1), O::Quiet, true),
      TickAt(At(12, 0), O::Quiet, true)}},
    {"MidnightAlarmArmedDuringTheDayRingsOnTheNextTick",
     {Arm("12:00", kAm), TickAt(At(15, 0), O::Rings, true)}},
    {"LaterAlarmReArmsAfterMidnightAlarm",
     {Arm("12:00", kAm), TickAt(At(0, 0, 1), O::Rings, true), TickAt(At(7, 0), O::Quiet, true),
      Arm("8:00", kAm), TickAt(At(7, 0, 1), O::Quiet, false), TickAt(At(8, 0, 1), O::Rings, true)}},
    {"NoAlarmNeverRings",
     {TickAt(At(0, 0, 0), O::Quiet, false), TickAt(At(6, 30, 0), O::Quiet, false),
      TickAt(At(23, 59, 59), O::Quiet, false)}},
    {"DisarmedAlarmNeverRingsAndClearsRung",
     {Arm("6:30", kAm), TickAt(At(6, 30, 1), O::Rings, true), Arm("", kAm),
      TickAt(At(6, 30, 2), O::Quiet, false), TickAt(At(0, 0, 0), O::Quiet, false),
      TickAt(At(6, 30, 1), O::Quiet, false)}},
};

INSTANTIATE_TEST_SUITE_P(Rules, TickTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads `first` once, then `later` for good.
class AfterFirstReadClock : public Clock {
public:
    AfterFirstReadClock(TimeOfDay first, TimeOfDay later) : first_(first), later_(later) {}
    TimeOfDay CurrentTimeOfDay() const override { return read_++ == 0 ? first_ : later_; }

private:
    TimeOfDay first_, later_;
    mutable int read_ = 0;
};

class TickTest : public ::testing::Test {
protected:
    void ArmAtHalfPastSix() {
        state.AlarmTime = At(6, 30);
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

    EXPECT_EQ(outlets.calls, (std::vector<std::string>{
                                 "SoundBeep()", "SetAlertLowerText(WAKE UP !!!)", "LaunchPlayer()",
                                 "ShowClockText(06:30:01)", "SetAlertUpperText(06:30:01)"}));
    EXPECT_TRUE(state.Rung);
    EXPECT_EQ(state.ClockText, "06:30:01");
}

// A clock that moves on one second per read shows which reading each step used.
TEST_F(TickTest, SkipUsesTheFirstReadingAndStopsThere) {
    ArmAtHalfPastSix();
    state.ClockText = "06:29:59";
    AdvancingClock clock(At(6, 30, 0), 1);

    Tick(state, outlets, {clock, format});

    EXPECT_TRUE(outlets.calls.empty());
    EXPECT_EQ(clock.reads, 1);
    EXPECT_EQ(state.ClockText, "06:29:59");
}

TEST_F(TickTest, RingAndDisplaysEachReadTheClockAfresh) {
    ArmAtHalfPastSix();
    // Skip test sees 06:29:59, the ring rule 06:30:00, the displays the next two.
    AdvancingClock clock(At(6, 29, 59), 1);

    Tick(state, outlets, {clock, format});

    EXPECT_EQ(outlets.calls, (std::vector<std::string>{
                                 "SoundBeep()", "SetAlertLowerText(WAKE UP !!!)", "LaunchPlayer()",
                                 "ShowClockText(06:30:01)", "SetAlertUpperText(06:30:02)"}));
    EXPECT_EQ(state.ClockText, "06:30:01");
}

TEST_F(TickTest, ReArmReadsTheClockAfresh) {
    ArmAtHalfPastSix();
    state.Rung = true;
    // Only the skip test sees the old day; every later reading is past midnight.
    AdvancingClock clock(At(23, 59, 59), 1);

    Tick(state, outlets, {clock, format});

    EXPECT_FALSE(state.Rung);
}

// The second turns to the alarm time right after the skip test: the alarm that
// rang already must stay rung, or it would ring a second time a moment later.
TEST_F(TickTest, ReArmNeedsATimeBeforeTheAlarm) {
    ArmAtHalfPastSix();
    state.Rung = true;
    AfterFirstReadClock clock(At(6, 29, 59), At(6, 30, 0));

    Tick(state, outlets, {clock, format});

    EXPECT_TRUE(state.Rung);
    EXPECT_EQ(outlets.calls, QuietCalls("06:30:00"));
}

}  // namespace
}  // namespace brisvane
