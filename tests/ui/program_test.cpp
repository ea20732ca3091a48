// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What follows the armed alarm beside the windows: the wake-up set for each
// next ring, and the lid kept from suspending the machine from a ring until
// it is answered.

#include "app/ring.h"
#include "main_window_fixture.h"

#include <QTimer>

namespace brisvane::testing {
namespace {

// Ring moments in the tests' time zone, UTC.
QString WakeAt(int day, int hour, int minute) {
    return QStringLiteral("WakeAt(%1T%2:%3:00Z)")
        .arg(QDate::fromJulianDay(kFirstDay + day).toString(Qt::ISODate))
        .arg(hour, 2, 10, QChar(u'0'))
        .arg(minute, 2, 10, QChar(u'0'));
}

using ProgramTest = MainWindowTest;

TEST_F(ProgramTest, TheWakeUpFollowsTheNextRing) {
    Start();
    clock.Set(At(22, 0));
    SetAlarm(QStringLiteral("6:30"));
    SetAlarm(QStringLiteral("6:30"));  // the same ring: nothing new
    SetAlarm(QStringLiteral("7:15"));
    EXPECT_EQ(wakeTimer.calls, (QStringList{WakeAt(1, 6, 30), WakeAt(1, 7, 15)}));

    // Each ring sets it for the next day, once.
    wakeTimer.calls.clear();
    for (int day = 1; day <= 3; ++day) {
        clock.SetDay(kFirstDay + day);
        for (const TimeOfDay t : {At(7, 14, 59), At(7, 15), At(7, 15, 1), At(7, 15, 2)}) {
            clock.Set(t);
            FireTimer();
        }
    }
    EXPECT_EQ(wakeTimer.calls, (QStringList{WakeAt(2, 7, 15), WakeAt(3, 7, 15), WakeAt(4, 7, 15)}));

    // An entry that is no time takes it off, as "Exit" does.
    wakeTimer.calls.clear();
    SetAlarm(QStringLiteral("soon"));
    EXPECT_EQ(wakeTimer.calls, QStringList{QStringLiteral("Cancel()")});
    SetAlarm(QStringLiteral("6:30"));
    wakeTimer.calls.clear();
    Click(Find<QWidget>("Image1"));
    EXPECT_EQ(wakeTimer.calls, QStringList{QStringLiteral("Cancel()")});
}

TEST_F(ProgramTest, TheLidIsHeldFromTheRingUntilItIsAnswered) {
    Start();
    window->show();
    clock.Set(At(6, 0));
    SetAlarm(QStringLiteral("6:30"));
    EXPECT_TRUE(lidLock.calls.isEmpty()) << "arming alone holds no lid";
    const QStringList heldAndLetGo{QStringLiteral("Hold(Alarm ringing for 06:30:00)"),
                                   QStringLiteral("Release()")};

    // Answered by "Back".
    clock.Set(At(6, 30, 1));
    FireTimer();
    EXPECT_EQ(lidLock.calls, QStringList{heldAndLetGo.first()});
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_EQ(lidLock.calls, heldAndLetGo);

    // Nobody answers: let go after the hold's ten minutes, and not again at "Back".
    lidLock.calls.clear();
    clock.SetDay(kFirstDay + 1);
    FireTimer();
    auto* hold = program->findChild<QTimer*>(QStringLiteral("LidHold"));
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(hold->isActive());
    EXPECT_EQ(std::chrono::milliseconds(hold->interval()), app::Ring::kLidHold);
    ASSERT_TRUE(QMetaObject::invokeMethod(hold, "timeout"));
    EXPECT_EQ(lidLock.calls, heldAndLetGo);
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_EQ(lidLock.calls, heldAndLetGo);

    // Answered by "Exit".
    lidLock.calls.clear();
    clock.SetDay(kFirstDay + 2);
    FireTimer();
    EXPECT_EQ(lidLock.calls, QStringList{heldAndLetGo.first()});
    Click(Find<QWidget>("Image1"));
    EXPECT_EQ(lidLock.calls, heldAndLetGo);
}

// With no player to wake the sleeper, the alarm's own sound repeats until the
// ring is answered; a player that starts takes the ring over.
TEST_F(ProgramTest, TheSoundRepeatsUntilAnsweredWhenNoPlayerStarted) {
    const QStringList repeatedThenStopped{QStringLiteral("Repeat()"), QStringLiteral("Stop()")};
    Start();
    window->show();
    clock.Set(At(6, 0));
    SetAlarm(QStringLiteral("6:30"));

    // No player set: repeats, until "Back".
    clock.Set(At(6, 30, 1));
    FireTimer();
    EXPECT_EQ(sound.calls, QStringList{QStringLiteral("Repeat()")});
    PassTheKeyGuard();
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_EQ(sound.calls, repeatedThenStopped);

    // A player that starts: played once, no repeat; "Back" stops nothing new.
    sound.calls.clear();
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    program->Alarm().Settings().PlayerDir = "/opt/player/";
    program->Alarm().Settings().PlayerFile = "play";
    clock.SetDay(kFirstDay + 1);
    FireTimer();
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(sound.calls.isEmpty());

    // The player fails only after the ring was answered by the notice: the
    // person has heard it, nothing repeats.
    sound.calls.clear();
    launcher.answerLater = true;
    clock.SetDay(kFirstDay + 2);
    FireTimer();
    ASSERT_TRUE(ringNotice.picked);
    ringNotice.picked();
    EXPECT_EQ(sound.calls, QStringList{QStringLiteral("Stop()")});
    launcher.launches.back().done(LaunchResult::Failed(LaunchResult::Outcome::NoSuchProgram));
    EXPECT_EQ(sound.calls, QStringList{QStringLiteral("Stop()")});

    // "Exit" while it repeats stops it.
    sound.calls.clear();
    launcher.answerLater = false;
    launcher.result = LaunchResult::Failed(LaunchResult::Outcome::NoSuchProgram);
    clock.SetDay(kFirstDay + 3);
    FireTimer();
    Click(Find<QWidget>("Image1"));
    EXPECT_EQ(sound.calls, repeatedThenStopped);
}

}  // namespace
}  // namespace brisvane::testing
