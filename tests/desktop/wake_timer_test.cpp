// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/wake_timer.h"

#include "desktop/bus_connection.h"

#include "private_bus.h"
#include "support/application_suite.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brisvane::desktop {
namespace {

// Drives a wake timer against a private D-Bus daemon on which a mock service manager records every
// call, then checks what the timer sent and what it reported. Each test starts the bus, scripts
// the mock if needed, builds the timer on that bus's address, and then arms or cancels it.
// Requests go out without blocking the caller, so the tests run the event loop until the recorded
// method list, or the report list, reaches the expected state. The answer timeout is set through
// static functions of the bus connection, so the fixture shortens it before each test and restores
// it afterwards.
constexpr int kWaitMilliseconds = PrivateBus::kWaitMilliseconds;
// Kept below the 300 ms answer timeout, so a call that blocked until that timeout ran out would
// exceed this limit.
constexpr qint64 kPromptMilliseconds = 200;
constexpr std::chrono::milliseconds kAnswerTimeout{300};
// Read during static initialization, before any SetUp lowers the timeout, so TearDown has the
// original value to put back.
const std::chrono::milliseconds kDefaultAnswerTimeout = BusConnection::AnswerTimeout();
const QString kSystemd = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kTimer = QStringLiteral("org.example.Brisvane-wake.timer");
// The fixed start of a report; the reason for the failure follows it directly.
const QString kReport = QStringLiteral(
    "Brisvane: this machine cannot wake itself for the alarm, which rings when the "
    "machine is next awake: ");

// A unit's properties as the mock recorded them: name to value.
QVariantMap PropertiesOf(const QVariant& list) {
    QVariantMap properties;
    // Qt has no registered type for this nested array, so it arrives as an undecoded QDBusArgument
    // that has to be walked by hand. The walk is a cursor: each array and structure opened must be
    // closed again before the next element can be read.
    const QDBusArgument argument = list.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QDBusVariant value;
        argument.beginStructure();
        argument >> name >> value;
        argument.endStructure();
        properties.insert(name, value.variant());
    }
    argument.endArray();
    return properties;
}

// The auxiliary units: name to properties.
QMap<QString, QVariantMap> AuxiliaryUnitsOf(const QVariant& list) {
    QMap<QString, QVariantMap> units;
    // The layout is an array of (name, array of (key, value)), one level deeper than a plain
    // property list.
    const QDBusArgument argument = list.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        argument.beginStructure();
        argument >> name;
        QVariantMap properties;
        argument.beginArray();
        // atEnd() refers to the innermost open container, so this loop stops at the end of one
        // unit's properties. The inner array must then be closed before the structure around it,
        // or the outer loop would not move on to the next unit.
        while (!argument.atEnd()) {
            QString key;
            QDBusVariant value;
            argument.beginStructure();
            argument >> key >> value;
            argument.endStructure();
            properties.insert(key, value.variant());
        }
        argument.endArray();
        argument.endStructure();
        units.insert(name, properties);
    }
    argument.endArray();
    return units;
}

// A private bus given to the timer as its session bus, with
// python3-dbusmock's systemd on it as the user's service manager.
class ServiceManagerBus : public PrivateBus {
public:
    bool Start(bool withManager) {
        // The bus has to run before the mock can claim a name on it. Without a manager the bus
        // alone counts as success, and the systemd name stays without an owner, which is what the
        // "no service manager" case relies on.
        if (!PrivateBus::Start()) return false;
        return !withManager || (StartMock(QStringLiteral("systemd"), kSystemd, false) &&
                                Mock(QStringLiteral("AddMockUnit"), {kTimer}));
    }

    QList<QVariantList> Calls(const QString& method) const {
        return MethodCalls(kSystemdPath, method);
    }

    // The methods called, in order.
    QStringList Methods() const {
        const QDBusMessage reply = Call(kSystemdPath, kMock, QStringLiteral("GetCalls"));
        QStringList methods;
        // An error becomes a list that matches no expected sequence, so a waiting test keeps
        // polling and its failure message shows the cause.
        if (reply.type() != QDBusMessage::ReplyMessage) return {QStringLiteral("no answer")};
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong time = 0;
            QString method;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> method >> arguments;
            list.endStructure();
            // The test's own set-up of the mock.
            if (!method.startsWith(QStringLiteral("Add"))) methods << method;
        }
        list.endArray();
        return methods;
    }

    // Replaces the mock's method with `code` (python).
    bool Replace(const QString& method, const QString& in, const QString& out,
                 const QString& code) const {
        // `in` and `out` are D-Bus signatures. The python code finds the call's arguments in
        // `args` and answers through `ret`. The result tells only whether the mock accepted the
        // new method.
        return Call(kSystemdPath, kMock, QStringLiteral("AddMethod"),
                    {kManager, method, in, out, code})
                   .type() == QDBusMessage::ReplyMessage;
    }

    bool Mock(const QString& method, const QVariantList& arguments) const {
        return Call(kSystemdPath, kMock, method, arguments).type() == QDBusMessage::ReplyMessage;
    }
};

class SystemWakeTimerTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override { BusConnection::SetAnswerTimeout(kAnswerTimeout); }
    void TearDown() override { BusConnection::SetAnswerTimeout(kDefaultAnswerTimeout); }

    std::unique_ptr<SystemWakeTimer> MakeTimer(const QString& address) {
        // The callback appends to this fixture's list, so the timer must not outlive the fixture.
        // The tests hold it in a local declared after the bus, which also destroys it before the
        // bus goes away.
        return std::make_unique<SystemWakeTimer>(
            QStringLiteral("org.example.Brisvane"), address,
            [this](const QString& message) { reports << message; });
    }

    static bool AwaitMethods(const ServiceManagerBus& bus, const QStringList& methods) {
        // The whole list is compared, so a missing, additional or reordered call keeps it from
        // matching. qWaitFor runs the event loop meanwhile, which lets the timer handle its
        // replies and signals and send the next request.
        return QTest::qWaitFor([&] { return bus.Methods() == methods; }, kWaitMilliseconds);
    }

    // 06:30 in Brisbane, ten hours ahead of UTC.
    static QDateTime Morning(int day) {
        return QDateTime(QDate(2027, 1, day), QTime(6, 30),
                         QTimeZone(QByteArrayLiteral("Australia/Brisbane")));
    }

    QStringList reports;
};

// The timer unit as the service manager gets it: named once per user, waking
// the machine at the time written in UTC, to the second, gone once elapsed,
// with a service that does nothing.
TEST_F(SystemWakeTimerTest, TheWakeUpIsATransientTimerThatWakesTheSystem) {
    ServiceManagerBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemWakeTimer> timer = MakeTimer(bus.address);

    // 06:30 on 4 January less ten hours is 20:30 on 3 January in UTC, so a time sent without
    // conversion would show both a wrong hour and a wrong day.
    timer->WakeAt(Morning(4));
    ASSERT_TRUE(AwaitMethods(bus, {QStringLiteral("StartTransientUnit")}));
    const QList<QVariantList> starts = bus.Calls(QStringLiteral("StartTransientUnit"));
    ASSERT_EQ(starts.size(), 1);
    const QVariantList& start = starts[0];
    ASSERT_EQ(start.size(), 4);
    EXPECT_EQ(start[0].toString(), kTimer);
    EXPECT_EQ(start[1].toString(), QStringLiteral("fail"));
    const QVariantMap properties = PropertiesOf(start[2]);
    EXPECT_EQ(properties.value(QStringLiteral("OnCalendar")).toString(),
              QStringLiteral("2027-01-03 20:30:00 UTC"));
    // The type is checked apart from the value because toBool() also accepts numbers and strings,
    // while systemd expects a D-Bus boolean here.
    EXPECT_EQ(properties.value(QStringLiteral("WakeSystem")).metaType(),
              QMetaType::fromType<bool>());
    EXPECT_TRUE(properties.value(QStringLiteral("WakeSystem")).toBool());
    // In microseconds: 1000000 is one second. systemd's default accuracy would let the timer fire
    // up to a minute late.
    EXPECT_EQ(properties.value(QStringLiteral("AccuracyUSec")).toULongLong(), 1000000U);
    // A missing property would also read as false below; only the type check proves that it was
    // sent.
    EXPECT_EQ(properties.value(QStringLiteral("RemainAfterElapse")).metaType(),
              QMetaType::fromType<bool>());
    EXPECT_FALSE(properties.value(QStringLiteral("RemainAfterElapse")).toBool());
    const QMap<QString, QVariantMap> auxiliary = AuxiliaryUnitsOf(start[3]);
    // Exactly one auxiliary unit is expected, and the assertion keeps first() from being called on
    // an empty map.
    ASSERT_EQ(auxiliary.keys(), QStringList{QStringLiteral("org.example.Brisvane-wake.service")});
    const QVariantMap service = auxiliary.first();
    EXPECT_EQ(service.value(QStringLiteral("Type")).toString(), QStringLiteral("oneshot"));
    // Only its presence is checked, as the value is a nested structure that is left undecoded
    // here.
    EXPECT_TRUE(service.contains(QStringLiteral("ExecStart")));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// Armed again: the first timer is stopped, and only once its stop is done is
// the new one made, so one timer is set; Cancel stops it.
TEST_F(SystemWakeTimerTest, ARearmReplacesTheTimerAndCancelStopsIt) {
    ServiceManagerBus bus;
    ASSERT_TRUE(bus.Start(true));
    const std::unique_ptr<SystemWakeTimer> timer = MakeTimer(bus.address);

    timer->WakeAt(Morning(4));
    ASSERT_TRUE(AwaitMethods(bus, {QStringLiteral("StartTransientUnit")}));
    // Its job may still be on its way.
    timer->WakeAt(Morning(5));
    // Both timers share one unit name, so the stop has to come between the two starts.
    ASSERT_TRUE(AwaitMethods(bus, {QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit"),
                                   QStringLiteral("StartTransientUnit")}))
        << bus.Methods().join(u',').toStdString();
    const QList<QVariantList> starts = bus.Calls(QStringLiteral("StartTransientUnit"));
    // The second start's third argument holds its properties: 06:30 on 5 January in Brisbane is
    // 20:30 on 4 January in UTC.
    EXPECT_EQ(PropertiesOf(starts.at(1).at(2)).value(QStringLiteral("OnCalendar")).toString(),
              QStringLiteral("2027-01-04 20:30:00 UTC"));
    EXPECT_EQ(bus.Calls(QStringLiteral("StopUnit")).at(0).at(0).toString(), kTimer);

    // The same time again changes nothing.
    timer->WakeAt(Morning(5));
    // Had the repeated time been sent on, another stop and start would stand in the list before
    // this stop.
    timer->Cancel();
    ASSERT_TRUE(
        AwaitMethods(bus, {QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit"),
                           QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit")}))
        << bus.Methods().join(u',').toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// A timer of the same name still loaded (left by an earlier run): it is
// stopped and made again, and nothing is told.
TEST_F(SystemWakeTimerTest, ATimerStillLoadedIsReplaced) {
    ServiceManagerBus bus;
    ASSERT_TRUE(bus.Start(true));
    // Refuses the first start only.
    ASSERT_TRUE(bus.Replace(
        QStringLiteral("StartTransientUnit"), QStringLiteral("ssa(sv)a(sa(sv))"),
        QStringLiteral("o"),
        QStringLiteral(
            "if not getattr(self, 'refused', False):\n"
            "    self.refused = True\n"
            "    raise dbus.exceptions.DBusException('Unit %s already exists.' % args[0],"
            " name='org.freedesktop.systemd1.UnitExists')\n"
            "ret = '/org/freedesktop/systemd1/job/40'\n"
            "self.EmitSignal('org.freedesktop.systemd1.Manager', 'JobRemoved', 'uoss',"
            " [40, ret, args[0], 'done'])\n")));
    // The script is in place before the timer exists, so the first start already meets the
    // refusal. Later starts return a job path and announce that job as done, with the same job
    // number, 40, in the path and in the signal.
    const std::unique_ptr<SystemWakeTimer> timer = MakeTimer(bus.address);

    timer->WakeAt(Morning(4));
    ASSERT_TRUE(AwaitMethods(bus, {QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit"),
                                   QStringLiteral("StartTransientUnit")}))
        << bus.Methods().join(u',').toStdString();
    // A stop sent here shows that the timer made on the second attempt counts as set.
    timer->Cancel();
    ASSERT_TRUE(
        AwaitMethods(bus, {QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit"),
                           QStringLiteral("StartTransientUnit"), QStringLiteral("StopUnit")}))
        << bus.Methods().join(u',').toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// Where the machine cannot be woken, the program goes on and says so once:
// a refusal, a job that fails (a service manager that gives users no wake
// alarm), no service manager, no bus, a bus that does not answer.
TEST_F(SystemWakeTimerTest, AWakeUpThatCannotBeSetIsToldOnce) {
    // One way in which arming can fail. Without a bus the timer gets the address of a socket that
    // does not exist; a hung bus is started normally and then paused. `reason` is only the
    // beginning of the expected text, so it may end in the middle of a parenthesis.
    struct Case {
        const char* name;
        const char* startCode;  // the mock's StartTransientUnit, or none
        bool withManager;
        bool withBus;
        bool hung;
        const char* reason;
    };
    // In "refused" the call itself returns an error. In "job failed" the call succeeds and the
    // failure arrives later, in the JobRemoved signal.
    const Case cases[] = {
        {"refused",
         "raise dbus.exceptions.DBusException('Access denied',"
         " name='org.freedesktop.DBus.Error.AccessDenied')\n",
         true, true, false,
         "the service manager refused the timer (org.freedesktop.DBus.Error.AccessDenied: Access "
         "denied)"},
        {"job failed",
         "ret = '/org/freedesktop/systemd1/job/41'\n"
         "self.EmitSignal('org.freedesktop.systemd1.Manager', 'JobRemoved', 'uoss',"
         " [41, ret, args[0], 'failed'])\n",
         true, true, false, "the wake-up timer did not start (its job ended \"failed\""},
        {"no service manager", nullptr, false, true, false,
         "the service manager refused the timer (org.freedesktop.DBus.Error.ServiceUnknown"},
        {"no bus", nullptr, false, false, false, "no session bus"},
        {"hung bus", nullptr, true, true, true, "the session bus does not answer"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the previous row's report has to go; bus, folder and
        // timer are new for each row.
        reports.clear();
        ServiceManagerBus bus;
        QTemporaryDir folder;
        QString address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("none"));
        if (row.withBus) {
            ASSERT_TRUE(bus.Start(row.withManager));
            address = bus.address;
        }
        if (row.startCode != nullptr) {
            ASSERT_TRUE(bus.Replace(QStringLiteral("StartTransientUnit"),
                                    QStringLiteral("ssa(sv)a(sa(sv))"), QStringLiteral("o"),
                                    QString::fromUtf8(row.startCode)));
        }
        // Pausing comes last, because starting the mock and replacing its method both need a bus
        // that answers.
        if (row.hung) {
            ASSERT_TRUE(bus.Pause(true));
        }
        const std::unique_ptr<SystemWakeTimer> timer = MakeTimer(address);

        QElapsedTimer clock;
        clock.start();
        timer->WakeAt(Morning(4));
        // Even on the hung bus the call has to return at once; the report is awaited separately
        // below.
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kWaitMilliseconds));
        // A cancel and two new times follow the first report, to show that neither brings a second
        // one.
        clock.restart();
        timer->WakeAt(Morning(5));
        timer->Cancel();
        timer->WakeAt(Morning(6));
        EXPECT_LT(clock.elapsed(), kPromptMilliseconds);
        // Only "refused" and "job failed" qualify: the other rows have no mock to ask, or one that
        // cannot answer while paused. The first start is already recorded, so a count of two
        // proves a further attempt.
        if (row.withManager && !row.hung) {
            // The next arming tried again, and was answered the same way.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return bus.Calls(QStringLiteral("StartTransientUnit")).size() >= 2; },
                kWaitMilliseconds));
        }
        // The bus runs again before the row ends and the bus object is destroyed.
        if (row.hung) {
            ASSERT_TRUE(bus.Pause(false));
        }

        ASSERT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
        EXPECT_TRUE(reports[0].startsWith(kReport + QString::fromUtf8(row.reason)))
            << reports[0].toStdString();
    }
}

}  // namespace
}  // namespace brisvane::desktop
