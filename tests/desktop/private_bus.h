// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <memory>

namespace brisvane::desktop {

// A private bus of the test's own, optionally with one of python3-dbusmock's
// templates on it, and a connection of the test's own that asks the mock what
// it saw.
class PrivateBus {
public:
    static constexpr int kWaitMilliseconds = 10000;

    // Starts the bus at `fixedAddress` ("unix:path=..."), or at one of its
    // own choosing.
    bool Start(const QString& fixedAddress = QString()) {
        if (!WriteConfig()) return false;
        QStringList arguments{QStringLiteral("--config-file=") + folder_.filePath(kConfig),
                              QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
        if (!fixedAddress.isEmpty()) arguments << QStringLiteral("--address=") + fixedAddress;
        bus_.start(QStringLiteral("dbus-daemon"), arguments);
        if (!bus_.waitForStarted(kWaitMilliseconds)) return false;
        while (!bus_.canReadLine()) {
            if (!bus_.waitForReadyRead(kWaitMilliseconds)) return false;
        }
        address = QString::fromUtf8(bus_.readLine().trimmed());
        observer_ =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, kObserver));
        return observer_->isConnected();
    }

    // Ends the mock and the bus.
    void Stop() {
        Pause(false);
        observer_.reset();
        QDBusConnection::disconnectFromBus(kObserver);
        for (QProcess* process : {&mock_, &bus_}) {
            process->kill();
            process->waitForFinished(kWaitMilliseconds);
        }
    }

    // Starts the mock `mockTemplate` (as the system bus's when `system`) and
    // waits until it owns `service`.
    bool StartMock(const QString& mockTemplate, const QString& service, bool system) {
        service_ = service;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(system ? QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")
                                  : QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           address);
        mock_.setProcessEnvironment(environment);
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                     system ? QStringLiteral("--system") : QStringLiteral("--session"),
                     QStringLiteral("--template"), mockTemplate});
        return QTest::qWaitFor([this] { return Owned(service_); }, kWaitMilliseconds);
    }

    // Ends the mock and waits until its name is free.
    bool StopMock() {
        mock_.terminate();
        if (!mock_.waitForFinished(kWaitMilliseconds)) return false;
        return QTest::qWaitFor([this] { return !Owned(service_); }, kWaitMilliseconds);
    }

    ~PrivateBus() { Stop(); }

    // Asks the mock's object at `path`.
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage call = QDBusMessage::createMethodCall(service_, path, interface, method);
        call.setArguments(arguments);
        return observer_->call(call);
    }

    // The arguments of each call of `method` the mock's object at `path` got.
    QList<QVariantList> MethodCalls(const QString& path, const QString& method) const {
        const QDBusMessage reply = Call(path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                        QStringLiteral("GetMethodCalls"), {method});
        QList<QVariantList> calls;
        if (reply.type() != QDBusMessage::ReplyMessage) return calls;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong time = 0;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            for (QVariant& argument : arguments) {
                if (argument.canConvert<QDBusVariant>()) {
                    argument = argument.value<QDBusVariant>().variant();
                }
            }
            calls << arguments;
        }
        list.endArray();
        return calls;
    }

    bool Owned(const QString& service) const {
        return observer_->interface()->isServiceRegistered(service);
    }

    QString address;

    // Holds the daemon still (SIGSTOP), as a hung one is: it takes connections
    // and answers nothing; or lets it go on (SIGCONT).
    bool Pause(bool paused) {
        return bus_.state() == QProcess::Running &&
               ::kill(static_cast<pid_t>(bus_.processId()), paused ? SIGSTOP : SIGCONT) == 0;
    }

    // The names the bus would start a service for.
    QStringList ActivatableNames() const {
        const QDBusReply<QStringList> names = observer_->interface()->activatableServiceNames();
        return names.isValid() ? names.value() : QStringList{QStringLiteral("no answer")};
    }

private:
    static inline const QString kObserver = QStringLiteral("private-bus-observer");
    static inline const QString kConfig = QStringLiteral("bus.conf");

    // A session bus's configuration of the test's own: its one service folder
    // is empty, so no service installed on the machine (a notification daemon,
    // say) is started on the test's bus, and anyone may own any name.
    bool WriteConfig() {
        if (!folder_.isValid()) return false;
        const QString services = folder_.filePath(QStringLiteral("services"));
        if (!QDir().mkpath(services)) return false;
        QFile config(folder_.filePath(kConfig));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QString text =
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig>\n"
                "  <type>session</type>\n"
                "  <listen>unix:dir=%1</listen>\n"
                "  <servicedir>%2</servicedir>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n")
                .arg(folder_.path().toHtmlEscaped(), services.toHtmlEscaped());
        return config.write(text.toUtf8()) > 0 && config.flush();
    }

    QTemporaryDir folder_;

    QProcess bus_;
    QProcess mock_;
    QString service_;
    std::unique_ptr<QDBusConnection> observer_;
};

}  // namespace brisvane::desktop
