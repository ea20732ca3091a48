#include "desktop/sleep_inhibitor.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::desktop {
namespace {

int argc = 1;
char programName[] = "sleep_inhibitor_test";
char* argv[] = {programName, nullptr};

constexpr int kWaitMilliseconds = 10000;
const QString kObserver = QStringLiteral("sleep-inhibitor-test-observer");

// A private bus, optionally with python3-dbusmock's logind on it, and a
// connection of the test's own that asks the mock what it saw.
class PrivateBus {
public:
    bool Start(bool withLogind) {
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(kWaitMilliseconds)) return false;
        while (!bus_.canReadLine()) {
            if (!bus_.waitForReadyRead(kWaitMilliseconds)) return false;
        }
        address = QString::fromUtf8(bus_.readLine().trimmed());
        observer_ =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, kObserver));
        if (!observer_->isConnected() || !withLogind) return observer_->isConnected();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        logind_.setProcessEnvironment(environment);
        logind_.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                       QStringLiteral("--template"), QStringLiteral("logind")});
        return QTest::qWaitFor(
            [this] {
                return observer_->interface()->isServiceRegistered(
                    QStringLiteral("org.freedesktop.login1"));
            },
            kWaitMilliseconds);
    }

    ~PrivateBus() {
        observer_.reset();
        QDBusConnection::disconnectFromBus(kObserver);
        for (QProcess* process : {&logind_, &bus_}) {
            process->kill();
            process->waitForFinished(kWaitMilliseconds);
        }
    }

    // The locks logind holds, as "what|who|why|mode".
    QStringList HeldLocks() const {
        const QDBusMessage reply = observer_->call(Call(
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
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
        QDBusMessage call =
            Call(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
        call << QStringLiteral("Inhibit");
        const QDBusMessage reply = observer_->call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) return -1;
        const QDBusArgument calls = reply.arguments().at(0).value<QDBusArgument>();
        int count = 0;
        calls.beginArray();
        while (!calls.atEnd()) {
            calls.beginStructure();
            qulonglong time = 0;
            QVariantList arguments;
            calls >> time >> arguments;
            calls.endStructure();
            ++count;
        }
        calls.endArray();
        return count;
    }

    QString address;

private:
    static QDBusMessage Call(const QString& interface, const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                              QStringLiteral("/org/freedesktop/login1"), interface,
                                              method);
    }

    QProcess bus_;
    QProcess logind_;
    std::unique_ptr<QDBusConnection> observer_;
};

class SystemSleepInhibitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            application_ = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { application_.reset(); }

    std::unique_ptr<SystemSleepInhibitor> MakeInhibitor(const QString& address) {
        return std::make_unique<SystemSleepInhibitor>(
            QStringLiteral("Brisvane"), address,
            [this](const QString& message) { reports << message; });
    }

    QStringList reports;

private:
    static inline std::unique_ptr<QCoreApplication> application_;
};

// The alarm is disarmed before logind's answer comes: the lock it brings is
// let go at once, and a later arming takes a new one.
TEST_F(SystemSleepInhibitorTest, ALockThatArrivesAfterTheReleaseIsLetGo) {
    PrivateBus bus;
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

// A bus without logind: the refusal is told once, and the program asks no more.
TEST_F(SystemSleepInhibitorTest, ARefusalIsToldOnce) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Start(false));
    const std::unique_ptr<SystemSleepInhibitor> inhibitor = MakeInhibitor(bus.address);

    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
    inhibitor->Release();
    inhibitor->Hold(QStringLiteral("Alarm set for 06:30:00"));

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
