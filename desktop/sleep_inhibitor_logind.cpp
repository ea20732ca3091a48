// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include "desktop/bus_connection.h"
#include "desktop/tell_once.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>

#include <utility>

namespace brisvane::desktop {
namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kBusDaemon = QStringLiteral("org.freedesktop.DBus");
// The program's own connection to the bus, so that one that went away can be
// made afresh.
const QString kOwnBusConnection = QStringLiteral("brisvane-sleep-inhibitor");
// Marks an Inhibit call with the state of logind and the bus it was sent in.
constexpr char kGeneration[] = "brisvane-generation";

QString WhatOf(SystemSleepInhibitor::What what) {
    return what == SystemSleepInhibitor::What::LidSwitch ? QStringLiteral("handle-lid-switch")
                                                         : QStringLiteral("sleep:idle");
}

}  // namespace

// The lock's life: none, being taken (the call on its way), held (the
// descriptor open), or given up until logind or the bus comes back. Each
// change of logind's owner and each loss of the bus starts a new generation:
// the locks of the one before are gone, and so is any answer still due from it.
class SystemSleepInhibitor::Lock : public QObject {
    Q_OBJECT

public:
    Lock(QString who, What what, QString busAddress, Report report,
         std::chrono::milliseconds busRetry)
        : who_(std::move(who)),
          what_(WhatOf(what)),
          tell_(std::move(report)),
          bus_(kOwnBusConnection + u'-' + what_, BusConnection::Bus::System,
               std::move(busAddress)) {
        busRetry_.setInterval(busRetry);
        connect(&busRetry_, &QTimer::timeout, this, &Lock::LookForBus);
    }

    void Hold(const QString& why) {
        wanted_ = true;
        why_ = why;
        if (unavailable_ || taking_ || descriptor_.isValid() || busRetry_.isActive()) return;
        // Reached at the first arming, not at start-up.
        if (bus_.IsOpen()) {
            Take();
        } else {
            Connect();
        }
    }

    void Release() {
        wanted_ = false;
        busRetry_.stop();
        // The last copy of the descriptor: closing it ends the lock.
        descriptor_ = QDBusUnixFileDescriptor();
    }

private slots:
    // Every lock ended with the bus; a new one is taken once it is back.
    void BusLost() {
        busWasLost_ = true;
        NewGeneration();
        bus_.Close();
        if (wanted_) busRetry_.start();
    }

    // Heard for every name's owner: only the bus daemon's word on logind's
    // name counts.
    void NameOwnerChanged(const QString& name, const QString& /*oldOwner*/, const QString& newOwner,
                          const QDBusMessage& message) {
        if (name != kLogind || message.service() != kBusDaemon) return;
        // A restarted logind holds none of the locks the one before it gave.
        NewGeneration();
        if (newOwner.isEmpty()) return;
        unavailable_ = false;
        if (wanted_) Take();
    }

private:
    void Connect() {
        bus_.Open(
            [this](QDBusConnection& bus) {
                bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                            QStringLiteral("org.freedesktop.DBus.Local"),
                            QStringLiteral("Disconnected"), this, SLOT(BusLost()));
                // No service named: Qt would wait for the name's owner.
                bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus"), kBusDaemon,
                            QStringLiteral("NameOwnerChanged"), {kLogind}, QString(), this,
                            SLOT(NameOwnerChanged(QString, QString, QString, QDBusMessage)));
            },
            [this](const QString& error, bool hung) { Connected(error, hung); });
    }

    void Connected(const QString& error, bool hung) {
        if (error.isEmpty()) {
            unavailable_ = false;
            if (wanted_) Take();
            return;
        }
        // A bus never reached, or one that does not answer, is told of; a
        // bus that went away is looked for quietly until it is back.
        if (!everConnected_ || hung) tell_(Message(error));
        if (everConnected_ && wanted_) busRetry_.start();
    }

    void LookForBus() {
        busRetry_.stop();
        if (wanted_ && !bus_.IsOpen() && !bus_.IsOpening()) Connect();
    }

    void NewGeneration() {
        ++generation_;
        taking_ = false;
        descriptor_ = QDBusUnixFileDescriptor();
    }

    void Take() {
        everConnected_ = true;
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << what_ << who_ << why_ << QStringLiteral("block");
        auto* watcher = new QDBusPendingCallWatcher(
            bus_.Connection().asyncCall(call,
                                        static_cast<int>(BusConnection::AnswerTimeout().count())),
            this);
        watcher->setProperty(kGeneration, generation_);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, &Lock::Taken);
        taking_ = true;
    }

    void Taken(QDBusPendingCallWatcher* watcher) {
        // The reply's own copy of the descriptor closes with the watcher.
        watcher->deleteLater();
        // An answer from a logind or a bus since gone: its lock is no more.
        if (watcher->property(kGeneration).toULongLong() != generation_) return;
        taking_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError() && busWasLost_ && reply.error().type() == QDBusError::ServiceUnknown) {
            // A bus that came back before logind did: the lock comes with logind.
            unavailable_ = true;
        } else if (reply.isError()) {
            unavailable_ = true;
            tell_(Message(QStringLiteral("logind refused (%1: %2)")
                              .arg(reply.error().name(), reply.error().message())));
        } else if (wanted_) {
            descriptor_ = reply.value();
        }
        // Released while the call was on its way: the lock it brings is let go.
    }

    QString Message(const QString& reason) const {
        const QString risk = what_ == WhatOf(What::LidSwitch)
                                 ? QStringLiteral(
                                       "closing the lid may put the machine to sleep "
                                       "during the ring")
                                 : QStringLiteral("the machine may sleep while the alarm is set");
        return QStringLiteral("%1: %2: %3").arg(who_, risk, reason);
    }

    const QString who_;
    const QString what_;
    TellOnce tell_;
    BusConnection bus_;
    QTimer busRetry_;
    QDBusUnixFileDescriptor descriptor_;
    QString why_;
    qulonglong generation_ = 0;
    bool wanted_ = false;
    bool taking_ = false;
    bool unavailable_ = false;
    bool everConnected_ = false;
    bool busWasLost_ = false;
};

SystemSleepInhibitor::SystemSleepInhibitor(QString who, What what, QString busAddress,
                                           Report report, std::chrono::milliseconds busRetry)
    : lock_(std::make_unique<Lock>(std::move(who), what, std::move(busAddress), std::move(report),
                                   busRetry)) {}

SystemSleepInhibitor::~SystemSleepInhibitor() = default;

void SystemSleepInhibitor::Hold(const QString& why) { lock_->Hold(why); }

void SystemSleepInhibitor::Release() { lock_->Release(); }

}  // namespace brisvane::desktop

#include "sleep_inhibitor_logind.moc"
