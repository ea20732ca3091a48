// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include "desktop/bus_connection.h"

#include "private_bus.h"
#include "support/application_suite.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <poll.h>
#include <unistd.h>

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = PrivateBus::kWaitMilliseconds;
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLock = QStringLiteral("sleep:idle|Brisvane|Alarm set for 06:30:00|block");
// What each call gets, however the bus behaves: well within a tick.
constexpr qint64 kPromptMilliseconds = 200;
// How long the bus and logind are given to answer in these tests.
constexpr std::chrono::milliseconds kAnswerTimeout{300};
const std::chrono::milliseconds kDefaultAnswerTimeout = BusConnection::AnswerTimeout();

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
    void SetUp() override { BusConnection::SetAnswerTimeout(kAnswerTimeout); }
    void TearDown() override { BusConnection::SetAnswerTimeout(kDefaultAnswerTimeout); }

    std::unique_ptr<SystemSleepInhibitor> MakeInhibitor(
        const QString& address,
        std::chrono::milliseconds busRetry = SystemSleepInhibitor::kBusRetry,
        SystemSleepInhibitor::What what = SystemSleepInhibitor::What::Sleep) {
        return std::make_unique<SystemSleepInhibitor>(
            QStringLiteral("Brisvane"), what, address,
            [this](const QString& message) { reports << message; }, busRetry);
    }

    // Returns once the inhibitor has taken in every answer logind sent
    // before: a round trip on the inhibitor's own connection, whose messages
    // come in the order they were sent.
    static bool RoundTrip() {
        QDBusMessage ping = QDBusMessage::createMethodCall(
            kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        QDBusPendingCallWatcher watcher(
            QDBusConnection(QStringLiteral("brisvane-sleep-inhibitor-sleep:idle")).asyncCall(ping));
        // Heard through the event loop, after whatever came before it: the
        // call's own state changes sooner, on Qt's bus thread.
        bool answered = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &watcher,
                         [&] { answered = true; });
        return QTest::qWaitFor([&] { return answered; }, kWaitMilliseconds) && !watcher.isError();
    }

    // Holds and releases a first lock, so that the bus is reached.
    static bool Reach(SystemSleepInhibitor& inhibitor, const LogindBus& bus) {
        inhibitor.Hold(QStringLiteral("Alarm set for 06:30:00"));
        if (!AwaitLock(bus, kLock, 1)) return false;
        inhibitor.Release();
        return QTest::qWaitFor([&] { return bus.HeldLocks().isEmpty(); }, kWaitMilliseconds);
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
    ASSERT_TRUE(Reach(*inhibitor, bus));

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    inhibitor->Release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bus.InhibitCalls() == 2 && bus.HeldLocks().isEmpty(); }, kWaitMilliseconds))
        << "calls " << bus.InhibitCalls() << ", held " << bus.HeldLocks().join(u',').toStdString();

    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bus.InhibitCalls() == 3; }, kWaitMilliseconds));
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
    // Held, with logind's answer taken in.
    ASSERT_TRUE(RoundTrip());
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    // A lock taken after the one above is let go reaches logind after any
    // second call the arming above made.
    inhibitor->Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.HeldLocks().isEmpty(); }, kWaitMilliseconds));
    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));
    EXPECT_TRUE(
        AwaitLock(bus, QStringLiteral("sleep:idle|Brisvane|Alarm set for 07:15:00|block"), 2))
        << "calls " << bus.InhibitCalls() << ", held " << bus.HeldLocks().join(u',').toStdString();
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
    // A call that reached logind as it came may have been answered too: its
    // answer, from before logind was seen, is let go.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bus.HeldLocks() == QStringList{kLock}; }, kWaitMilliseconds))
        << "calls " << bus.InhibitCalls() << ", held " << bus.HeldLocks().join(u',').toStdString();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    inhibitor->Release();
    inhibitor->Hold(QStringLiteral("Alarm set for 07:15:00"));
    inhibitor->Release();

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        QStringLiteral("Brisvane: the machine may sleep while the alarm is set: no system bus")))
        << reports[0].toStdString();
}

// A daemon that takes the connection and answers nothing, as a stopped or
// hung one does, costs the caller nothing: each call returns at once, the
// silence is told once, and the program goes on without the lock. Before the
// bus was reached, and after.
TEST_F(SystemSleepInhibitorTest, AHungBusCostsTheCallerNothingAndIsToldOnce) {
    struct Case {
        const char* name;
        bool reachedFirst;
        const char* report;
    };
    const Case cases[] = {
        {"hung before the first arming", false,
         "Brisvane: the machine may sleep while the alarm is set: the system bus does not "
         "answer"},
        {"hung after the bus was reached", true,
         "Brisvane: the machine may sleep while the alarm is set: logind refused "
         "(org.freedesktop.DBus.Error.NoReply"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        reports.clear();
        LogindBus bus;
        ASSERT_TRUE(bus.Start(true));
        const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);
        if (row.reachedFirst) {
            ASSERT_TRUE(Reach(*inhibitor, bus));
        }
        ASSERT_TRUE(bus.Pause(true));

        QElapsedTimer clock;
        clock.start();
        for (int arming = 0; arming < 3; ++arming) {
            inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
            inhibitor->Release();
        }
        inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
        // Armed again while the bus still says nothing.
        clock.restart();
        inhibitor->Release();
        inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        // The daemon goes on: the lock comes at the next arming.
        ASSERT_TRUE(bus.Pause(false));
        inhibitor->Release();
        if (!row.reachedFirst) {
            inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return bus.HeldLocks() == QStringList{kLock}; },
                                        kWaitMilliseconds));
        }

        ASSERT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
        EXPECT_TRUE(reports[0].startsWith(QString::fromUtf8(row.report)))
            << reports[0].toStdString();
    }
}

// The lid's lock, from a ring until it is answered: logind's
// "handle-lid-switch", in the same block mode, let go at the release.
TEST_F(SystemSleepInhibitorTest, TheLidLockBlocksTheLidSwitch) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(
        bus.address, SystemSleepInhibitor::kBusRetry, SystemSleepInhibitor::What::LidSwitch);

    inhibitor->Hold(QStringLiteral("Alarm ringing at 06:30:00"));
    ASSERT_TRUE(AwaitLock(
        bus, QStringLiteral("handle-lid-switch|Brisvane|Alarm ringing at 06:30:00|block"), 1));
    inhibitor->Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bus.HeldLocks().isEmpty(); }, kWaitMilliseconds));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(SystemSleepInhibitorTest, ARefusedLidLockIsToldOnce) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(false));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(
        bus.address, SystemSleepInhibitor::kBusRetry, SystemSleepInhibitor::What::LidSwitch);

    inhibitor->Hold(QStringLiteral("Alarm ringing at 06:30:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    inhibitor->Release();
    inhibitor->Hold(QStringLiteral("Alarm ringing at 06:30:00"));
    ASSERT_TRUE(bus.StartLogind());
    EXPECT_TRUE(AwaitLock(
        bus, QStringLiteral("handle-lid-switch|Brisvane|Alarm ringing at 06:30:00|block"), 1));

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        QStringLiteral("Brisvane: closing the lid may put the machine to sleep during the ring: "
                       "logind refused (org.freedesktop.DBus.Error.ServiceUnknown")))
        << reports[0].toStdString();
}

// A logind of the test's own that answers Inhibit only when told to, with a
// pipe's end as the lock: the lock is held while the pipe has a writer.
class SlowLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit SlowLogind(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, kConnection)) {}
    ~SlowLogind() override {
        if (pipe_[0] >= 0) ::close(pipe_[0]);
        QDBusConnection::disconnectFromBus(kConnection);
    }

    bool Start() {
        return ::pipe(pipe_) == 0 &&
               bus_.registerObject(kLogindPath, this, QDBusConnection::ExportAllSlots) &&
               bus_.registerService(kLogind);
    }
    bool Leave() { return bus_.unregisterService(kLogind); }
    bool asked() const { return call_.type() == QDBusMessage::MethodCallMessage; }

    // Answers the call now, with the pipe's writing end.
    bool Answer() {
        QDBusMessage reply =
            call_.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(pipe_[1])));
        ::close(pipe_[1]);
        return bus_.send(reply);
    }

    // Every copy of the lock was closed.
    bool LockClosed() const {
        pollfd reader{pipe_[0], POLLIN, 0};
        return ::poll(&reader, 1, 0) == 1 && (reader.revents & POLLHUP) != 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& /*what*/, const QString& /*who*/,
                                    const QString& /*why*/, const QString& /*mode*/) {
        setDelayedReply(true);
        call_ = message();
        return {};
    }

private:
    static inline const QString kConnection = QStringLiteral("slow-logind");
    QDBusConnection bus_;
    QDBusMessage call_;
    int pipe_[2] = {-1, -1};
};

// An answer from a logind that has gone since: its lock went with it, so the
// descriptor is closed, and nothing is told.
TEST_F(SystemSleepInhibitorTest, AnAnswerFromALogindThatWentIsLetGo) {
    LogindBus bus;
    ASSERT_TRUE(bus.Start(false));
    SlowLogind logind(bus.address);
    ASSERT_TRUE(logind.Start());
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.asked(); }, kWaitMilliseconds));
    // The bus tells of the name's loss before it passes the answer on.
    ASSERT_TRUE(logind.Leave());
    ASSERT_TRUE(logind.Answer());

    EXPECT_TRUE(QTest::qWaitFor([&] { return logind.LockClosed(); }, kWaitMilliseconds));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

}  // namespace
}  // namespace brisvane::desktop

#include "sleep_inhibitor_test.moc"
