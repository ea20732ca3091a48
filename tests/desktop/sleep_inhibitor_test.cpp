// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include "private_bus.h"
#include "support/application_suite.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = PrivateBus::kWaitMilliseconds;
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLock = QStringLiteral("sleep:idle|Brisvane|Alarm set for 06:30:00|block");

// A private bus given to the inhibitor as its system bus, optionally with
// python3-dbusmock's logind on it.
class LogindBus : public PrivateBus {
public:
    using PrivateBus::Start;
    bool Start(bool withLogind) {
        if (!PrivateBus::Start()) return false;
        return !withLogind || StartLogind();
    }

    bool StartLogind() { return StartMock(QStringLiteral("logind"), kLogind, true); }

    // The locks logind holds, as "what|who|why|mode".
    QStringList HeldLocks() const {
        const QDBusMessage reply =
            Call(kLogindPath, QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("ListInhibitors"));
        QStringList locks;
        if (reply.type() != QDBusMessage::ReplyMessage) return {QStringLiteral("no answer")};
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            locks << QStringList{what, who, why, mode}.join(u'|');
        }
        list.endArray();
        return locks;
    }

    // How many locks were asked for.
    int InhibitCalls() const {
        return static_cast<int>(MethodCalls(kLogindPath, QStringLiteral("Inhibit")).size());
    }
};

class SystemSleepInhibitorTest : public testing::ApplicationSuite<> {
protected:
    std::unique_ptr<SystemSleepInhibitor> MakeInhibitor(
        const QString& address,
        std::chrono::milliseconds busRetry = SystemSleepInhibitor::kBusRetry) {
        return std::make_unique<SystemSleepInhibitor>(
            QStringLiteral("Brisvane"), SystemSleepInhibitor::What::Sleep, address,
            [this](const QString& message) { reports << message; }, busRetry);
    }

    // Runs the event loop until logind holds exactly `lock` and was asked
    // `calls` times.
    static bool AwaitLock(const LogindBus& bus, const QString& lock, int calls) {
        return QTest::qWaitFor(
            [&] { return bus.InhibitCalls() == calls && bus.HeldLocks() == QStringList{lock}; },
            kWaitMilliseconds);
    }

    QStringList reports;
};

// The alarm is disarmed before logind's answer comes: the lock it brings is
// let go at once, and a later arming takes a new one.
TEST_F(SystemSleepInhibitorTest, ALockThatArrivesAfterTheReleaseIsLetGo) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    inhibitor->Release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bus.InhibitCalls() == 1 && bus.HeldLocks().isEmpty(); }, kWaitMilliseconds))
        << "calls " << bus.InhibitCalls() << ", held " << bus.HeldLocks().join(u',').toStdString();

    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bus.InhibitCalls() == 2; }, kWaitMilliseconds));
    EXPECT_EQ(bus.HeldLocks(),
              QStringList{QStringLiteral("sleep:idle|Brisvane|Alarm set for 07:15:00|block")});
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// Arming again while logind's answer is on its way asks for no second lock.
TEST_F(SystemSleepInhibitorTest, ArmingTwiceBeforeTheAnswerTakesOneLock) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(AwaitLock(bus, kLock, 1));
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    QTest::qWait(0);
    EXPECT_EQ(bus.InhibitCalls(), 1);
    EXPECT_EQ(bus.HeldLocks(), QStringList{kLock});
}

// A restarted logind holds none of the old locks: the armed alarm takes a
// new one, and the restart is not told as a refusal.
TEST_F(SystemSleepInhibitorTest, ALockIsTakenAgainWhenLogindComesBack) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(AwaitLock(bus, kLock, 1));

    for (int restart = 1; restart <= 2; ++restart) {
        ASSERT_TRUE(bus.StopMock());
        ASSERT_TRUE(bus.StartLogind());
        // The new mock counts its own calls.
        EXPECT_TRUE(AwaitLock(bus, kLock, 1)) << "restart " << restart;
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();

    // Disarmed, nothing is taken at the next restart.
    inhibitor->Release();
    ASSERT_TRUE(bus.StopMock());
    ASSERT_TRUE(bus.StartLogind());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.HeldLocks().isEmpty(); }, kWaitMilliseconds));
    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));
    EXPECT_TRUE(
        AwaitLock(bus, QStringLiteral("sleep:idle|Brisvane|Alarm set for 07:15:00|block"), 1));
}

// The system bus went away and came back: the armed alarm takes a new lock.
TEST_F(SystemSleepInhibitorTest, ALockIsTakenAgainWhenTheBusComesBack) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus"));
    LogindBus bus;
    ASSERT_TRUE(bus.Start(address) && bus.StartLogind());
    const std::unique_ptr<SystemSleepInhibitor> inhibitor =
        MakeInhibitor(address, std::chrono::milliseconds(10));
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(AwaitLock(bus, kLock, 1));

    bus.Stop();
    ASSERT_TRUE(bus.Start(address) && bus.StartLogind());
    EXPECT_TRUE(AwaitLock(bus, kLock, 1));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// A bus without logind: the refusal is told once, and the program asks no
// more until logind comes.
TEST_F(SystemSleepInhibitorTest, ARefusalIsToldOnce) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(false));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    inhibitor->Release();
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(bus.StartLogind());
    EXPECT_TRUE(AwaitLock(bus, kLock, 1));

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        QStringLiteral("Brisvane: the machine may sleep while the alarm is set: logind refused "
                       "(org.freedesktop.DBus.Error.ServiceUnknown")))
        << reports[0].toStdString();
}

TEST_F(SystemSleepInhibitorTest, NoBusIsToldOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::unique_ptr<SystemSleepInhibitor> inhibitor =
        MakeInhibitor(QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("none")));

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        QStringLiteral("Brisvane: the machine may sleep while the alarm is set: no system bus")))
        << reports[0].toStdString();
}

}  // namespace
}  // namespace brisvane::desktop
