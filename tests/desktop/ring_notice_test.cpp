// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ring_notice.h"

#include "desktop/bus_connection.h"

#include "private_bus.h"
#include "support/application_suite.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = PrivateBus::kWaitMilliseconds;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr qint64 kPromptMilliseconds = 200;
constexpr std::chrono::milliseconds kAnswerTimeout{300};
const std::chrono::milliseconds kDefaultAnswerTimeout = BusConnection::AnswerTimeout();

// A private bus given to the notice as its session bus, with
// python3-dbusmock's notification daemon on it.
class NotificationBus : public PrivateBus {
public:
    bool Start(bool withServer) {
        if (!PrivateBus::Start()) return false;
        return !withServer ||
               StartMock(QStringLiteral("notification_daemon"), kNotifications, false);
    }

    QList<QVariantList> Calls(const QString& method) const {
        return MethodCalls(kNotificationsPath, method);
    }

    // The server says that notice `id` had `action` picked.
    bool Invoke(uint id, const QString& action) const {
        const QDBusMessage reply =
            Call(kNotificationsPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("EmitSignal"),
                 {kNotifications, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                  QVariantList{id, action}});
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

class DesktopRingNoticeTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override { BusConnection::SetAnswerTimeout(kAnswerTimeout); }
    void TearDown() override { BusConnection::SetAnswerTimeout(kDefaultAnswerTimeout); }

    // Shows and withdraws a first notice (id 1), so that the bus is reached.
    static bool Reach(DesktopRingNotice& notice, const NotificationBus& bus) {
        notice.Show(QStringLiteral("6:30:00 AM"), [] {});
        if (!AwaitCalls(bus, QStringLiteral("Notify"), 1) || !RoundTrip()) return false;
        notice.Withdraw();
        return AwaitCalls(bus, QStringLiteral("CloseNotification"), 1);
    }

    // Returns once the notice has taken in every signal the server sent
    // before: a round trip on the notice's own connection, whose messages
    // come in the order they were sent.
    static bool RoundTrip() {
        QDBusMessage ping = QDBusMessage::createMethodCall(
            kNotifications, kNotificationsPath, QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        QDBusPendingCallWatcher watcher(
            QDBusConnection(QStringLiteral("brisvane-ring-notice")).asyncCall(ping));
        // Heard through the event loop, after whatever came before it: the
        // call's own state changes sooner, on Qt's bus thread.
        bool answered = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &watcher,
                         [&] { answered = true; });
        return QTest::qWaitFor([&] { return answered; }, kWaitMilliseconds) && !watcher.isError();
    }

    std::unique_ptr<DesktopRingNotice> MakeNotice(const QString& address) {
        return std::make_unique<DesktopRingNotice>(
            QStringLiteral("Brisvane"), QStringLiteral("org.example.Brisvane"), address,
            [this](const QString& message) { reports << message; });
    }

    // Runs the event loop until `count` calls of `method` reached the server.
    static bool AwaitCalls(const NotificationBus& bus, const QString& method, int count) {
        return QTest::qWaitFor([&] { return bus.Calls(method).size() >= count; },
                               kWaitMilliseconds);
    }

    QStringList reports;
};

// The notice's fields as the server gets them, the raise on its default
// action for this notice alone, and its close at the withdrawal.
TEST_F(DesktopRingNoticeTest, TheRingsNoticeIsShownRaisesTheAlertAndIsWithdrawn) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
    int raises = 0;

    notice->Show(QStringLiteral("6:30:00 AM"), [&] { ++raises; });
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 1));
    const QList<QVariantList> notifies = bus.Calls(QStringLiteral("Notify"));
    ASSERT_EQ(notifies.size(), 1);
    const QVariantList& fields = notifies[0];
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[0].toString(), QStringLiteral("Brisvane"));
    EXPECT_EQ(fields[1].toUInt(), 0U);  // replaces nothing
    EXPECT_EQ(fields[2].toString(), QStringLiteral("org.example.Brisvane"));
    EXPECT_EQ(fields[3].toString(), QStringLiteral("WAKE UP !!!"));
    EXPECT_EQ(fields[4].toString(), QStringLiteral("6:30:00 AM"));
    const QStringList actions = qdbus_cast<QStringList>(fields[5]);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0], QStringLiteral("default"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(fields[6]);
    EXPECT_EQ(hints.keys(),
              (QStringList{QStringLiteral("category"), QStringLiteral("desktop-entry"),
                           QStringLiteral("urgency")}));
    EXPECT_EQ(hints.value(QStringLiteral("category")).toString(),
              QStringLiteral("x-brisvane.alarm"));
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("org.example.Brisvane"));
    // A byte, as the server's urgency levels are.
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_EQ(fields[7].toInt(), 0);  // never expires

    // The mock numbers its notices from 1.
    ASSERT_TRUE(bus.Invoke(2, QStringLiteral("default")));
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("other")));
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("default")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raises > 0; }, kWaitMilliseconds));
    EXPECT_EQ(raises, 1);

    notice->Withdraw();
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("CloseNotification"), 1));
    EXPECT_EQ(bus.Calls(QStringLiteral("CloseNotification")),
              (QList<QVariantList>{{QVariant::fromValue(1U)}}));
    // Withdrawn: the action no longer raises anything.
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("default")));
    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 2));
    EXPECT_EQ(raises, 1);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// Withdrawn before the server answered: the notice is closed once its id comes.
TEST_F(DesktopRingNoticeTest, ANoticeWithdrawnOnItsWayIsClosedWhenItArrives) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
    ASSERT_TRUE(Reach(*notice, bus));

    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    notice->Withdraw();
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("CloseNotification"), 2));
    EXPECT_EQ(bus.Calls(QStringLiteral("CloseNotification")),
              (QList<QVariantList>{{QVariant::fromValue(1U)}, {QVariant::fromValue(2U)}}));
}

// A withdrawal before the bus is reached: nothing is shown.
TEST_F(DesktopRingNoticeTest, ANoticeWithdrawnBeforeTheBusIsReachedIsNeverShown) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);

    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    notice->Withdraw();
    notice->Show(QStringLiteral("7:15:00 AM"), [] {});
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 1));
    ASSERT_TRUE(RoundTrip());
    const QList<QVariantList> notifies = bus.Calls(QStringLiteral("Notify"));
    ASSERT_EQ(notifies.size(), 1);
    EXPECT_EQ(notifies[0].at(4).toString(), QStringLiteral("7:15:00 AM"));
}

// A second ring while the first one's notice is on its way: the first is
// closed once its id comes, so one notice stays, the second.
TEST_F(DesktopRingNoticeTest, ANoticeOnItsWaySupersededByTheNextIsClosed) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
    ASSERT_TRUE(Reach(*notice, bus));

    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 3));
    notice->Withdraw();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return bus.Calls(QStringLiteral("CloseNotification"))
                .contains(QVariantList{QVariant::fromValue(3U)});
        },
        kWaitMilliseconds));
    EXPECT_EQ(
        bus.Calls(QStringLiteral("CloseNotification")),
        (QList<QVariantList>{
            {QVariant::fromValue(1U)}, {QVariant::fromValue(2U)}, {QVariant::fromValue(3U)}}));
}

// The user closed the notice at the server: the next ring shows a new one,
// the withdrawal closes nothing more, and a click from anyone but the server
// raises nothing.
TEST_F(DesktopRingNoticeTest, ANoticeClosedAtTheServerIsGone) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
    int raises = 0;
    notice->Show(QStringLiteral("6:30:00 AM"), [&] { ++raises; });
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 1));
    ASSERT_TRUE(RoundTrip());

    // Dismissed by the user (reason 2).
    ASSERT_TRUE(bus.Call(kNotificationsPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                         QStringLiteral("EmitSignal"),
                         {kNotifications, QStringLiteral("NotificationClosed"),
                          QStringLiteral("uu"), QVariantList{1U, 2U}})
                    .type() == QDBusMessage::ReplyMessage);
    ASSERT_TRUE(RoundTrip());
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("default")));
    notice->Withdraw();
    notice->Show(QStringLiteral("6:30:00 AM"), [&] { ++raises; });
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 2));

    EXPECT_EQ(bus.Calls(QStringLiteral("Notify")).at(1).at(1).toUInt(), 0U);
    EXPECT_TRUE(bus.Calls(QStringLiteral("CloseNotification")).isEmpty());
    EXPECT_EQ(raises, 0);
}

// A daemon that takes the connection and answers nothing, as a stopped or
// hung one does: each ring returns at once, the silence is told once.
TEST_F(DesktopRingNoticeTest, AHungBusCostsTheRingNothingAndIsToldOnce) {
    struct Case {
        const char* name;
        bool reachedFirst;
        const char* report;
    };
    const Case cases[] = {
        {"hung before the first ring", false,
         "Brisvane: the ring shows no desktop notification: the session bus does not answer"},
        {"hung after the bus was reached", true,
         "Brisvane: the ring shows no desktop notification: no notification server "
         "(org.freedesktop.DBus.Error.NoReply"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        reports.clear();
        NotificationBus bus;
        ASSERT_TRUE(bus.Start(true));
        const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
        if (row.reachedFirst) {
            ASSERT_TRUE(Reach(*notice, bus));
        }
        ASSERT_TRUE(bus.Pause(true));

        QElapsedTimer clock;
        clock.start();
        for (int ring = 0; ring < 3; ++ring) {
            notice->Show(QStringLiteral("6:30:00 AM"), [] {});
            notice->Withdraw();
        }
        notice->Show(QStringLiteral("6:30:00 AM"), [] {});
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
        clock.restart();
        notice->Withdraw();
        notice->Show(QStringLiteral("6:30:00 AM"), [] {});
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        ASSERT_TRUE(bus.Pause(false));

        ASSERT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
        EXPECT_TRUE(reports[0].startsWith(QString::fromUtf8(row.report)))
            << reports[0].toStdString();
    }
}

// A notice still shown at the next ring is replaced, not doubled.
TEST_F(DesktopRingNoticeTest, TheNextRingReplacesANoticeStillShown) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);
    bool raised = false;

    notice->Show(QStringLiteral("6:30:00 AM"), [&] { raised = true; });
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 1));
    // Raised by its action: the notice knows the server's id for it.
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("default")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised; }, kWaitMilliseconds));
    notice->Show(QStringLiteral("6:30:00 AM"), [] {});

    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 2));
    EXPECT_EQ(bus.Calls(QStringLiteral("Notify")).at(1).at(1).toUInt(), 1U);
}

// Without a server, or without a bus at all, the ring goes on and standard
// error is told once; a server that comes later gets the next ring's notice.
TEST_F(DesktopRingNoticeTest, NoServerIsToldOnce) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(false));
    const std::unique_ptr<DesktopRingNotice> notice = MakeNotice(bus.address);

    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    notice->Withdraw();
    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    ASSERT_TRUE(bus.StartMock(QStringLiteral("notification_daemon"), kNotifications, false));
    bool raised = false;
    notice->Show(QStringLiteral("6:30:00 AM"), [&] { raised = true; });
    ASSERT_TRUE(AwaitCalls(bus, QStringLiteral("Notify"), 1));
    ASSERT_TRUE(bus.Invoke(1, QStringLiteral("default")));
    // Raised: every answer before it has been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised; }, kWaitMilliseconds));

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        QStringLiteral("Brisvane: the ring shows no desktop notification: no notification server "
                       "(org.freedesktop.DBus.Error.ServiceUnknown")))
        << reports[0].toStdString();
}

// The test's bus starts no service of the machine's, such as an installed
// notification daemon: the tests above see only the servers they start.
TEST_F(DesktopRingNoticeTest, TheTestBusActivatesNoInstalledService) {
    NotificationBus bus;
    ASSERT_TRUE(bus.Start(false));
    EXPECT_EQ(bus.ActivatableNames(), QStringList{QStringLiteral("org.freedesktop.DBus")});
}

TEST_F(DesktopRingNoticeTest, NoBusIsToldOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::unique_ptr<DesktopRingNotice> notice =
        MakeNotice(QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("none")));

    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    notice->Withdraw();
    notice->Show(QStringLiteral("6:30:00 AM"), [] {});
    notice->Withdraw();

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral(
        "Brisvane: the ring shows no desktop notification: no session bus (unix:path=")))
        << reports[0].toStdString();
}

}  // namespace
}  // namespace brisvane::desktop
