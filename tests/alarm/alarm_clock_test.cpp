// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The alarm object on a fake clock: what it tells, and when. Its timer is
// never started; each test runs the tick as the timer would.

#include "alarm/alarm_clock.h"
#include "support/application_suite.h"
#include "support/test_fakes.h"

#include <QEvent>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

using testing::At;
using testing::FakeClock;
using testing::kFirstDay;
using testing::PlainTimeFormat;

// "2026-12-22 06:30:00" in UTC, the tests' time zone.
QDateTime Utc(DayNumber day, TimeOfDay time) {
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0), QTimeZone::utc()).addSecs(time);
}

// Notes what the alarm tells, in order, as "signal(argument)".
class Listener : public QObject {
public:
    explicit Listener(AlarmClock& alarm) {
        connect(&alarm, &AlarmClock::clockTextChanged, this, [this](const QString& text) {
            heard << QStringLiteral("clock(%1)").arg(text);
            // As a display's update() does: its painting waits for the event loop.
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
        });
        connect(&alarm, &AlarmClock::armedChanged, this, [this](const QDateTime& next) {
            armed << next;
            heard << QStringLiteral("armed(%1)")
                         .arg(next.isValid() ? next.toString(Qt::ISODate) : QStringLiteral("none"));
        });
        connect(&alarm, &AlarmClock::ringing, this,
                [this](const QString& alarmText, const QString& alertText) {
                    heard << QStringLiteral("ringing(%1, %2)").arg(alarmText, alertText);
                    paintedAtRing = painted;
                });
        connect(&alarm, &AlarmClock::alertRequested, this,
                [this] { heard << QStringLiteral("alert"); });
        connect(&alarm, &AlarmClock::invalidTimeEntered, this,
                [this] { heard << QStringLiteral("invalid"); });
    }

    bool event(QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) return QObject::event(event);
        ++painted;
        return true;
    }

    QStringList Rings() const { return heard.filter(QStringLiteral("ringing")); }

    QStringList heard;
    QList<QDateTime> armed;
    int painted = 0;
    int paintedAtRing = -1;
};

class AlarmClockTest : public testing::ApplicationSuite<> {
protected:
    AlarmClockTest() : alarm(clock, format), listener(alarm) {}

    void Tick() { ASSERT_TRUE(QMetaObject::invokeMethod(Timer(), "timeout")); }
    QTimer* Timer() const { return alarm.findChild<QTimer*>(QStringLiteral("Timer1")); }
    // Ticks once at each second from `from` to `to` on the clock's day.
    void TickThrough(TimeOfDay from, TimeOfDay to) {
        for (TimeOfDay t = from; t <= to; ++t) {
            clock.Set(t);
            Tick();
        }
    }

    FakeClock clock{At(22, 0)};
    PlainTimeFormat format;
    AlarmClock alarm;
    Listener listener;
};

TEST_F(AlarmClockTest, ArmedChangedCarriesTheNextRing) {
    struct Case {
        const char* name;
        TimeOfDay now;
        const char* entry;
        QDateTime next;
    };
    const Case cases[] = {
        {"later today", At(6, 0), "6:30", Utc(kFirstDay, At(6, 30))},
        {"the evening before", At(22, 0), "6:30", Utc(kFirstDay + 1, At(6, 30))},
        {"midnight, a second before it", At(23, 59, 59), "12", Utc(kFirstDay + 1, 0)},
        {"the alarm's own second", At(6, 30), "6:30", Utc(kFirstDay, At(6, 30))},
        {"no time", At(6, 0), "half past six", QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmClock fresh(clock, format);
        QList<QDateTime> told;
        QObject::connect(&fresh, &AlarmClock::armedChanged, &fresh,
                         [&told](const QDateTime& next) { told << next; });
        clock.Set(c.now);
        fresh.Arm(c.entry, true);
        EXPECT_EQ(fresh.NextRing(), c.next);
        // Nothing armed before, so nothing to tell of when no time came.
        EXPECT_EQ(told, c.next.isValid() ? QList<QDateTime>{c.next} : QList<QDateTime>{});
    }
}

TEST_F(AlarmClockTest, TheNextRingMovesOnAtEachRingAndOnlyThen) {
    alarm.Arm("6:30", true);
    ASSERT_EQ(listener.armed, QList<QDateTime>{Utc(kFirstDay + 1, At(6, 30))});

    // Overnight; the same time set again tells nothing new.
    clock.SetDay(kFirstDay + 1);
    TickThrough(At(6, 29, 50), At(6, 30, 0));
    alarm.Arm("6:30", true);
    EXPECT_EQ(listener.armed.size(), 1);

    TickThrough(At(6, 30, 1), At(6, 30, 5));
    EXPECT_EQ(listener.armed,
              (QList<QDateTime>{Utc(kFirstDay + 1, At(6, 30)), Utc(kFirstDay + 2, At(6, 30))}));

    // Taken off by an entry that is no time: told before the message shows.
    alarm.Arm("later", true);
    EXPECT_EQ(listener.heard.mid(listener.heard.indexOf(QStringLiteral("armed(none)"))).first(2),
              (QStringList{QStringLiteral("armed(none)"), QStringLiteral("invalid")}));

    // Armed again, then the program ends: the alarm counts as taken off.
    alarm.Arm("7", true);
    listener.armed.clear();
    alarm.Stop();
    EXPECT_EQ(listener.armed, QList<QDateTime>{QDateTime()});
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(AlarmClockTest, RingsOnceADayJustAfterItsSecond) {
    alarm.Arm("6:30", true);
    for (int day = 1; day <= 3; ++day) {
        clock.SetDay(kFirstDay + day);
        TickThrough(At(6, 29, 58), At(6, 30, 0));
        EXPECT_EQ(listener.Rings().size(), day - 1) << "not before the second is over";
        TickThrough(At(6, 30, 1), At(6, 31, 0));
        EXPECT_EQ(listener.Rings().size(), day);
    }
    EXPECT_EQ(listener.Rings().first(), QStringLiteral("ringing(06:30:00, WAKE UP !!!)"));
}

TEST_F(AlarmClockTest, TheNewTimeIsPaintedBeforeTheRing) {
    alarm.Arm("6:30", true);
    clock.SetDay(kFirstDay + 1);
    clock.Set(At(6, 30, 1));
    listener.heard.clear();
    Tick();
    // The clock's new text comes first, its painting is done by the time the
    // ring is told, and the ring is told once.
    ASSERT_EQ(listener.Rings().size(), 1);
    EXPECT_EQ(listener.heard.first(), QStringLiteral("clock(06:30:01)"));
    EXPECT_EQ(listener.paintedAtRing, 1);
    EXPECT_LT(listener.heard.indexOf(QStringLiteral("clock(06:30:01)")),
              listener.heard.indexOf(QStringLiteral("ringing(06:30:00, WAKE UP !!!)")));
}

TEST_F(AlarmClockTest, AStoppedAlarmTellsNothingMore) {
    alarm.Arm("6:30", true);
    alarm.Stop();
    listener.heard.clear();
    clock.SetDay(kFirstDay + 1);
    clock.Set(At(6, 30, 1));
    Tick();
    alarm.Arm("7", true);
    alarm.Start();
    EXPECT_TRUE(listener.heard.isEmpty());
    EXPECT_FALSE(Timer()->isActive());
}

}  // namespace
}  // namespace brisvane
