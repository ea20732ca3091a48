// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include "desktop/tell_once.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>

#include <utility>

namespace brisvane::desktop {
namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
// The program's own connection to the bus, so that one that went away can be
// made afresh.
const QString kOwnBusConnection = QStringLiteral("brisvane-sleep-inhibitor");
// Marks an Inhibit call with the state of logind and the bus it was sent in.
constexpr char kGeneration[] = "brisvane-generation";

}  // namespace

// The lock's life: none, being taken (the call on its way), held (the
// descriptor open), or given up until logind or the bus comes back. Each
// change of logind's owner and each loss of the bus starts a new generation:
// the locks of the one before are gone, and so is any answer still due from it.
class SystemSleepInhibitor::Lock : public QObject {
    Q_OBJECT

public:
    Lock(QString who, QString busAddress, Report report, std::chrono::milliseconds busRetry)
        : who_(std::move(who)), busAddress_(std::move(busAddress)), tell_(std::move(report)) {
        busRetry_.setInterval(busRetry);
        connect(&busRetry_, &QTimer::timeout, this, &Lock::LookForBus);
    }

    ~Lock() override { Disconnect(); }

    void Hold(const QString& why) {
        wanted_ = true;
        why_ = why;
        if (unavailable_ || taking_ || descriptor_.isValid() || busRetry_.isActive()) return;
        // Reached at the first arming, not at start-up.
        if (!connected_ && !Connect()) {
            if (everConnected_) {
                busRetry_.start();
            } else {
                GiveUp(QStringLiteral("no system bus (%1)").arg(busError_));
            }
            return;
        }
        Take();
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
        Disconnect();
        if (wanted_) busRetry_.start();
    }

private:
    bool Connect() {
        QDBusConnection bus =
            busAddress_.isEmpty()
                ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, kOwnBusConnection)
                : QDBusConnection::connectToBus(busAddress_, kOwnBusConnection);
        if (!bus.isConnected()) {
            busError_ = bus.lastError().message();
            QDBusConnection::disconnectFromBus(kOwnBusConnection);
            return false;
        }
        logindWatcher_ =
            new QDBusServiceWatcher(kLogind, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(logindWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &Lock::LogindChanged);
        bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                    QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                    this, SLOT(BusLost()));
        connected_ = everConnected_ = true;
        return true;
    }

    void Disconnect() {
        delete logindWatcher_;
        logindWatcher_ = nullptr;
        connected_ = false;
        QDBusConnection::disconnectFromBus(kOwnBusConnection);
    }

    void LookForBus() {
        if (!wanted_ || !Connect()) return;
        busRetry_.stop();
        unavailable_ = false;
        Take();
    }

    // logind went away or came back: a restarted logind holds none of the
    // locks the one before it gave.
    void LogindChanged(const QString& /*name*/, const QString& /*oldOwner*/,
                       const QString& newOwner) {
        NewGeneration();
        if (newOwner.isEmpty()) return;
        unavailable_ = false;
        if (wanted_) Take();
    }

    void NewGeneration() {
        ++generation_;
        taking_ = false;
        descriptor_ = QDBusUnixFileDescriptor();
    }

    void Take() {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep:idle") << who_ << why_ << QStringLiteral("block");
        auto* watcher =
            new QDBusPendingCallWatcher(QDBusConnection(kOwnBusConnection).asyncCall(call), this);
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
            GiveUp(QStringLiteral("logind refused (%1: %2)")
                       .arg(reply.error().name(), reply.error().message()));
        } else if (wanted_) {
            descriptor_ = reply.value();
        }
        // Released while the call was on its way: the lock it brings is let go.
    }

    void GiveUp(const QString& reason) {
        unavailable_ = true;
        tell_(QStringLiteral("%1: the machine may sleep while the alarm is set: %2")
                  .arg(who_, reason));
    }

    const QString who_;
    const QString busAddress_;
    TellOnce tell_;
    QTimer busRetry_;
    QDBusServiceWatcher* logindWatcher_ = nullptr;
    QDBusUnixFileDescriptor descriptor_;
    QString why_;
    QString busError_;
    qulonglong generation_ = 0;
    bool wanted_ = false;
    bool taking_ = false;
    bool unavailable_ = false;
    bool connected_ = false;
    bool everConnected_ = false;
    bool busWasLost_ = false;
};

SystemSleepInhibitor::SystemSleepInhibitor(QString who, What /*what*/, QString busAddress,
                                           Report report, std::chrono::milliseconds busRetry)
    : lock_(std::make_unique<Lock>(std::move(who), std::move(busAddress), std::move(report),
                                   busRetry)) {}

SystemSleepInhibitor::~SystemSleepInhibitor() = default;

void SystemSleepInhibitor::Hold(const QString& why) { lock_->Hold(why); }

void SystemSleepInhibitor::Release() { lock_->Release(); }

}  // namespace brisvane::desktop

#include "sleep_inhibitor_logind.moc"
