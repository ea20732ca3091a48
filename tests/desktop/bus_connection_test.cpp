// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/bus_connection.h"

#include "private_bus.h"
#include "support/application_suite.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = PrivateBus::kWaitMilliseconds;
constexpr qint64 kPromptMilliseconds = 200;
constexpr std::chrono::milliseconds kAnswerTimeout{300};
const std::chrono::milliseconds kDefaultAnswerTimeout = BusConnection::AnswerTimeout();

class BusConnectionTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override { BusConnection::SetAnswerTimeout(kAnswerTimeout); }
    void TearDown() override { BusConnection::SetAnswerTimeout(kDefaultAnswerTimeout); }

    // Opens `bus`, returns at once, and gives the outcome once it is known.
    struct Outcome {
        QString error;
        bool hung = false;
    };
    static std::optional<Outcome> OpenAndWait(BusConnection& bus, qint64* openMilliseconds) {
        std::optional<Outcome> outcome;
        QElapsedTimer clock;
        clock.start();
        bus.Open(nullptr, [&](const QString& error, bool hung) { outcome = Outcome{error, hung}; });
        *openMilliseconds = clock.elapsed();
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMilliseconds)) return {};
        return outcome;
    }

    // The bus daemon answers a call over `bus`.
    static bool Answers(BusConnection& bus) {
        QDBusPendingCallWatcher watcher(bus.Connection().asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
        return QTest::qWaitFor([&] { return watcher.isFinished(); }, kWaitMilliseconds) &&
               !watcher.isError();
    }
};

// The bus is reached at each kind of local address: a socket's path (its
// escapes undone) and a name in the abstract namespace.
TEST_F(BusConnectionTest, ReachesTheBusAtEachLocalAddress) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString spaced = folder.filePath(QStringLiteral("a bus"));
    const struct {
        const char* name;
        QString listen;
        QString given;
    } cases[] = {
        {"path", QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus")),
         QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus"))},
        {"escaped path",
         QStringLiteral("unix:path=") + QString(spaced).replace(u' ', QStringLiteral("%20")),
         QStringLiteral("unix:path=") + QString(spaced).replace(u' ', QStringLiteral("%20"))},
        {"abstract",
         QStringLiteral("unix:abstract=brisvane-test-") + folder.path().section(u'/', -1),
         QStringLiteral("unix:abstract=brisvane-test-") + folder.path().section(u'/', -1)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        PrivateBus daemon;
        ASSERT_TRUE(daemon.Start(row.listen));
        BusConnection bus(QStringLiteral("bus-connection-test"), BusConnection::Bus::Session,
                          row.given);
        qint64 openMilliseconds = 0;
        const std::optional<Outcome> outcome = OpenAndWait(bus, &openMilliseconds);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->error, QString());
        ASSERT_TRUE(bus.IsOpen());
        EXPECT_TRUE(Answers(bus));
    }
}

// A daemon that takes connections and answers nothing holds up neither the
// caller nor any other bus of the program: the hung bus is given up within
// the answer time, and meanwhile another bus opens and answers.
TEST_F(BusConnectionTest, AHungBusHoldsUpNoOtherBus) {
    PrivateBus hungDaemon;
    PrivateBus daemon;
    ASSERT_TRUE(hungDaemon.Start() && daemon.Start());
    ASSERT_TRUE(hungDaemon.Pause(true));
    BusConnection hung(QStringLiteral("bus-connection-test-hung"), BusConnection::Bus::System,
                       hungDaemon.address);
    BusConnection healthy(QStringLiteral("bus-connection-test"), BusConnection::Bus::Session,
                          daemon.address);

    std::optional<BusConnectionTest::Outcome> hungOutcome;
    QElapsedTimer clock;
    clock.start();
    hung.Open(nullptr, [&](const QString& error, bool gaveUp) {
        hungOutcome = Outcome{error, gaveUp};
    });
    EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
    qint64 openMilliseconds = 0;
    const std::optional<Outcome> outcome = OpenAndWait(healthy, &openMilliseconds);
    EXPECT_LT(openMilliseconds, kPromptMilliseconds);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->error, QString());
    EXPECT_TRUE(Answers(healthy));

    ASSERT_TRUE(QTest::qWaitFor([&] { return hungOutcome.has_value(); }, kWaitMilliseconds));
    EXPECT_TRUE(hungOutcome->hung);
    EXPECT_EQ(hungOutcome->error, QStringLiteral("the system bus does not answer within 300 ms"));
    EXPECT_FALSE(hung.IsOpen());
    // Taken up again once the daemon goes on.
    ASSERT_TRUE(hungDaemon.Pause(false));
    const std::optional<Outcome> again = OpenAndWait(hung, &openMilliseconds);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->error, QString());
    EXPECT_TRUE(Answers(hung));
}

}  // namespace
}  // namespace brisvane::desktop
