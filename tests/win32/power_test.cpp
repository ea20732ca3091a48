// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/power_calls_win32.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brisvane::desktop {
namespace {

using What = SystemSleepInhibitor::What;

// Records what the services ask of Windows and answers as told.
class FakePowerCalls final : public PowerCalls {
public:
    // One recorded SetWaitableTimer call. The due time is stored as its plain 64-bit count, so a
    // test can compare it directly with DueTimeOf(...).QuadPart.
    struct SetCall {
        HANDLE timer;
        LONGLONG due;
        BOOL resume;
    };

    // The flags are recorded before the outcome is decided, so a refused request counts in states
    // too. As with the real function, 0 means failure and any other value success, with the reason
    // left for LastError.
    EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) override {
        states.push_back(flags);
        error = stateError;
        return stateError == ERROR_SUCCESS ? ES_CONTINUOUS : 0;
    }
    // Counts attempts, failed ones included. Each success hands out the same kTimer, so it is
    // created, not the handle, that shows whether a second timer was made.
    HANDLE CreateWaitableTimer() override {
        ++created;
        error = createError;
        return createError == ERROR_SUCCESS ? kTimer : nullptr;
    }
    // The result and the error are set independently, because Windows can return TRUE and still
    // leave an error: the timer is set, but it will not resume the machine. A caller that looks at
    // the result alone would miss that.
    BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, BOOL resume) override {
        sets.push_back({timer, due.QuadPart, resume});
        error = setError;
        return setSucceeds;
    }
    BOOL CancelWaitableTimer(HANDLE timer) override {
        cancels.push_back(timer);
        return TRUE;
    }
    void CloseHandle(HANDLE handle) override { closes.push_back(handle); }
    DWORD LastError() override { return error; }

    // A recognisable non-null value. The fake keeps it from reaching Windows, so it need not name
    // a real kernel object.
    static inline const HANDLE kTimer = reinterpret_cast<HANDLE>(0x1234);

    DWORD stateError = ERROR_SUCCESS;
    DWORD createError = ERROR_SUCCESS;
    DWORD setError = ERROR_SUCCESS;
    BOOL setSucceeds = TRUE;
    // The answer of LastError. The state, create and set calls each overwrite it, with
    // ERROR_SUCCESS as well, so an earlier failure does not leak into the next call.
    DWORD error = ERROR_SUCCESS;

    std::vector<EXECUTION_STATE> states;
    int created = 0;
    std::vector<SetCall> sets;
    std::vector<HANDLE> cancels;
    std::vector<HANDLE> closes;
};

// Locks and timers are locals of a test body, so they are destroyed before calls_ and reports_.
// That order matters: their destructors still make calls on calls_, and their report callback
// writes through this.
class PowerTest : public ::testing::Test {
protected:
    std::unique_ptr<SleepInhibitor> Lock(What what) {
        return MakeExecutionStateLock(QStringLiteral("Brisvane"), what, calls_,
                                      [this](const QString& m) { reports_.push_back(m); });
    }
    std::unique_ptr<WakeTimer> Timer() {
        return MakeResumeTimer(calls_, [this](const QString& m) { reports_.push_back(m); });
    }

    FakePowerCalls calls_;
    std::vector<QString> reports_;
};

using States = std::vector<EXECUTION_STATE>;
// ES_CONTINUOUS makes the request stand until the thread's next call with that flag. ES_CONTINUOUS
// alone therefore withdraws it, which is the release the tests look for.
constexpr EXECUTION_STATE kSystemRequired = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;

TEST_F(PowerTest, TheArmedLockKeepsTheSystemRequiredUntilReleased) {
    auto lock = Lock(What::Sleep);
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    EXPECT_EQ(calls_.states, States{kSystemRequired});
    // Armed again: the one state stands.
    lock->Hold(QStringLiteral("Alarm set for 07:00:00"));
    EXPECT_EQ(calls_.states, States{kSystemRequired});

    lock->Release();
    lock->Release();
    // A list of several states needs the parentheses, since the macro would otherwise split its
    // arguments at the commas.
    EXPECT_EQ(calls_.states, (States{kSystemRequired, ES_CONTINUOUS}));

    // A release must also clear the lock's memory of being held, or this arming would be dropped
    // as a repeat.
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    EXPECT_EQ(calls_.states, (States{kSystemRequired, ES_CONTINUOUS, kSystemRequired}));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PowerTest, TheArmedLockIsReleasedAtTheEndAndOnlyWhenHeld) {
    // Destroying a lock that was not held must stay silent: a stray ES_CONTINUOUS would clear
    // whatever else the thread had requested.
    Lock(What::Sleep).reset();
    EXPECT_TRUE(calls_.states.empty());

    auto lock = Lock(What::Sleep);
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    lock.reset();
    EXPECT_EQ(calls_.states, (States{kSystemRequired, ES_CONTINUOUS}));
}

TEST_F(PowerTest, TheRingTurnsTheDisplayOnOnceAndHoldsNothing) {
    auto lock = Lock(What::LidSwitch);
    lock->Hold(QStringLiteral("Ringing"));
    lock->Hold(QStringLiteral("Ringing"));
    // Without ES_CONTINUOUS the call just resets the display's idle timer once. Nothing stands
    // afterwards, so neither Release nor the destructor has a state to undo.
    EXPECT_EQ(calls_.states, States{ES_DISPLAY_REQUIRED});

    lock->Release();
    // Release makes no call here but still ends the ring. The Hold that follows is a new one and
    // adds the second entry.
    EXPECT_EQ(calls_.states, States{ES_DISPLAY_REQUIRED});
    // The next ring turns it on again.
    lock->Hold(QStringLiteral("Ringing"));
    lock.reset();
    EXPECT_EQ(calls_.states, (States{ES_DISPLAY_REQUIRED, ES_DISPLAY_REQUIRED}));
}

TEST_F(PowerTest, ARefusedStateIsToldOnceAndAskedForAgainAtTheNextArming) {
    calls_.stateError = ERROR_ACCESS_DENIED;
    auto lock = Lock(What::Sleep);
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    // Nothing held, nothing to release.
    lock->Release();
    // Two refused arming requests and no ES_CONTINUOUS: a refusal does not count as holding, so
    // the second Hold asks again and Release has nothing to withdraw. The report, by contrast,
    // comes once.
    EXPECT_EQ(calls_.states, (States{kSystemRequired, kSystemRequired}));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(reports_[0].startsWith(
        QStringLiteral("Brisvane: the machine may sleep while the alarm is set: "
                       "SetThreadExecutionState: ")))
        << qPrintable(reports_[0]);
    // ERROR_ACCESS_DENIED is 5. The start and the end of the message are checked; the text between
    // them is left open.
    EXPECT_TRUE(reports_[0].endsWith(QStringLiteral("(error 5)"))) << qPrintable(reports_[0]);

    calls_.stateError = ERROR_SUCCESS;
    lock->Hold(QStringLiteral("Alarm set for 06:30:00"));
    lock->Release();
    // Release calls Windows only for a held lock, so this last entry also proves that the third
    // Hold succeeded.
    EXPECT_EQ(calls_.states.back(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
    EXPECT_EQ(reports_.size(), 1u);
}

// The FILETIME of a UTC time as Windows itself counts it.
LONGLONG WindowsFileTime(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME utc = {};
    utc.wYear = year;
    utc.wMonth = month;
    utc.wDay = day;
    utc.wHour = hour;
    utc.wMinute = minute;
    FILETIME file;
    EXPECT_TRUE(SystemTimeToFileTime(&utc, &file));
    // FILETIME keeps the count as two 32-bit halves, low half first; the union joins them into one
    // 64-bit number.
    return static_cast<LONGLONG>(
        ULARGE_INTEGER{{file.dwLowDateTime, file.dwHighDateTime}}.QuadPart);
}

TEST(DueTimeTest, IsTheFileTimeOfTheMomentInUtc) {
    const QDate monday(2027, 1, 4);
    const QTime sixThirty(6, 30);
    const LONGLONG expected = WindowsFileTime(2027, 1, 4, 6, 30);
    // FILETIME's own epoch, and the Unix one.
    EXPECT_EQ(DueTimeOf(QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC)).QuadPart, 0);
    // FILETIME counts steps of 100 ns from 1601. The 134774 days to 1970 are 11644473600 seconds,
    // and times 10000000 that gives this number.
    EXPECT_EQ(DueTimeOf(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC)).QuadPart,
              Q_INT64_C(116444736000000000));
    EXPECT_EQ(DueTimeOf(QDateTime(monday, sixThirty, Qt::UTC)).QuadPart, expected);
    // Local times count from their own offset: 8:30 at UTC+2 is 6:30 UTC.
    EXPECT_EQ(DueTimeOf(QDateTime(monday, QTime(8, 30), Qt::OffsetFromUTC, 2 * 3600)).QuadPart,
              expected);
    // West of UTC the offset is added: 1:30 at UTC-5 is 6:30 UTC on the same day.
    EXPECT_EQ(DueTimeOf(QDateTime(monday, QTime(1, 30), Qt::OffsetFromUTC, -5 * 3600)).QuadPart,
              expected);
}

TEST(DueTimeTest, OfTheLocalClockIsConvertedByTheSystemsZone) {
    // 6:30 of the local clock, in the tests' zone an hour east of UTC, as
    // Windows converts it.
    const QDateTime local(QDate(2027, 1, 4), QTime(6, 30), Qt::LocalTime);
    SYSTEMTIME wall = {};
    wall.wYear = 2027;
    wall.wMonth = 1;
    wall.wDay = 4;
    wall.wHour = 6;
    wall.wMinute = 30;
    SYSTEMTIME utc;
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &wall, &utc));
    // In a zone at UTC the test would pass even if the offset were ignored, so it insists that
    // 6:30 local became 5:30.
    ASSERT_EQ(utc.wHour, 5) << "the tests' zone is not an hour east of UTC";
    EXPECT_EQ(DueTimeOf(local).QuadPart,
              WindowsFileTime(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute));
}

TEST_F(PowerTest, TheWakeUpIsOneTimerThatResumesTheMachineAtTheLatestTime) {
    const QDateTime sixThirty(QDate(2027, 1, 4), QTime(6, 30), Qt::UTC);
    auto timer = Timer();
    // The timer is made on the first WakeAt, so cancelling before that creates nothing and has no
    // handle to cancel.
    timer->Cancel();
    EXPECT_EQ(calls_.created, 0);
    EXPECT_TRUE(calls_.cancels.empty());

    timer->WakeAt(sixThirty);
    // Setting a waitable timer again replaces its due time, so half an hour later needs neither a
    // second timer nor a Cancel between.
    timer->WakeAt(sixThirty.addSecs(1800));
    EXPECT_EQ(calls_.created, 1);
    ASSERT_EQ(calls_.sets.size(), 2u);
    for (const auto& set : calls_.sets) {
        EXPECT_EQ(set.timer, FakePowerCalls::kTimer);
        EXPECT_EQ(set.resume, TRUE);
    }
    EXPECT_EQ(calls_.sets[0].due, DueTimeOf(sixThirty).QuadPart);
    EXPECT_EQ(calls_.sets[1].due, DueTimeOf(sixThirty.addSecs(1800)).QuadPart);

    timer->Cancel();
    EXPECT_EQ(calls_.cancels, std::vector<HANDLE>{FakePowerCalls::kTimer});
    // An invalid time wakes nobody.
    timer->WakeAt(QDateTime());
    EXPECT_EQ(calls_.sets.size(), 2u);
    // The invalid time goes to the existing timer as a cancel, which takes the count from 1 to 2
    // and leaves the two set calls as they were.
    EXPECT_EQ(calls_.cancels.size(), 2u);

    timer.reset();
    // Destruction cancels once more, without checking whether a wake-up is pending, and closes the
    // one handle.
    EXPECT_EQ(calls_.cancels.size(), 3u);
    EXPECT_EQ(calls_.closes, std::vector<HANDLE>{FakePowerCalls::kTimer});
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PowerTest, ATimerNeverMadeIsNeitherCancelledNorClosed) {
    Timer().reset();
    EXPECT_TRUE(calls_.cancels.empty());
    EXPECT_TRUE(calls_.closes.empty());
}

TEST_F(PowerTest, AMachineThatCannotBeWokenIsToldOnce) {
    // The first error and the two set fields program the fake; the last two fields are the call
    // and the error number the report must name. In the "no timer" case the set call would
    // succeed, so the report has to come from the failed creation.
    const struct {
        const char* name;
        DWORD createError;
        BOOL setSucceeds;
        DWORD setError;
        const char* call;
        DWORD error;
    } cases[] = {
        // Set, but without its wake-up.
        {"resume not supported", ERROR_SUCCESS, TRUE, ERROR_NOT_SUPPORTED, "SetWaitableTimer",
         ERROR_NOT_SUPPORTED},
        // The same, as wine says it (ERROR_TIMER_RESUME_IGNORED).
        {"resume ignored", ERROR_SUCCESS, TRUE, 722, "SetWaitableTimer", 722},
        {"set refused", ERROR_SUCCESS, FALSE, ERROR_INVALID_HANDLE, "SetWaitableTimer",
         ERROR_INVALID_HANDLE},
        {"no timer", ERROR_NOT_ENOUGH_MEMORY, TRUE, ERROR_SUCCESS, "CreateWaitableTimerW",
         ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePowerCalls calls;
        calls.createError = c.createError;
        calls.setSucceeds = c.setSucceeds;
        calls.setError = c.setError;
        // Declared before the timer, whose callback refers to it, so that it is destroyed after
        // the timer.
        std::vector<QString> reports;
        auto timer = MakeResumeTimer(calls, [&](const QString& m) { reports.push_back(m); });
        const QDateTime sixThirty(QDate(2027, 1, 4), QTime(6, 30), Qt::UTC);
        timer->WakeAt(sixThirty);
        // The second request fails in the same way, yet one report must remain.
        timer->WakeAt(sixThirty.addDays(1));
        ASSERT_EQ(reports.size(), 1u);
        const QString start = QStringLiteral(
                                  "Brisvane: this machine cannot wake itself for the alarm, which "
                                  "rings when the machine is next awake: %1: ")
                                  .arg(QLatin1String(c.call));
        EXPECT_TRUE(reports[0].startsWith(start)) << qPrintable(reports[0]);
        EXPECT_TRUE(reports[0].endsWith(QStringLiteral("(error %1)").arg(c.error)))
            << qPrintable(reports[0]);
    }
}

}  // namespace
}  // namespace brisvane::desktop
