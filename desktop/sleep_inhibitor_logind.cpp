#include "desktop/sleep_inhibitor.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <cstdio>
#include <utility>

namespace brisvane::desktop {
namespace {

// The name of a connection to a bus other than the system bus.
const QString kOwnBusConnection = QStringLiteral("brisvane-sleep-inhibitor");

void ToStandardError(const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); }

}  // namespace

// The lock's life: none, being taken (the call on its way), held (the
// descriptor open), or given up for the run once logind could not be had.
class SystemSleepInhibitor::Lock : public QObject {
public:
    Lock(QString who, QString busAddress, Report report)
        : who_(std::move(who)), busAddress_(std::move(busAddress)), report_(std::move(report)) {}

    ~Lock() override {
        if (!busAddress_.isEmpty()) QDBusConnection::disconnectFromBus(kOwnBusConnection);
    }

    void Hold(const QString& why) {
        wanted_ = true;
        if (unavailable_ || taking_ || descriptor_.isValid()) return;
        // Reached at the first arming, not at start-up.
        QDBusConnection bus = busAddress_.isEmpty()
                                  ? QDBusConnection::systemBus()
                                  : QDBusConnection::connectToBus(busAddress_, kOwnBusConnection);
        if (!bus.isConnected()) {
            GiveUp(QStringLiteral("no system bus (%1)").arg(bus.lastError().message()));
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep:idle") << who_ << why << QStringLiteral("block");
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, &Lock::Taken);
        taking_ = true;
    }

    void Release() {
        wanted_ = false;
        // The last copy of the descriptor: closing it ends the lock.
        descriptor_ = QDBusUnixFileDescriptor();
    }

private:
    void Taken(QDBusPendingCallWatcher* watcher) {
        taking_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError()) {
            GiveUp(QStringLiteral("logind refused (%1: %2)")
                       .arg(reply.error().name(), reply.error().message()));
        } else if (wanted_) {
            descriptor_ = reply.value();
        }
        // Released while the call was on its way: the reply's own copy of
        // the descriptor closes with the watcher.
        watcher->deleteLater();
    }

    void GiveUp(const QString& reason) {
        unavailable_ = true;
        const QString message =
            QStringLiteral("%1: the machine may sleep while the alarm is set: %2")
                .arg(who_, reason);
        if (report_) {
            report_(message);
        } else {
            ToStandardError(message);
        }
    }

    const QString who_;
    const QString busAddress_;
    const Report report_;
    QDBusUnixFileDescriptor descriptor_;
    bool wanted_ = false;
    bool taking_ = false;
    bool unavailable_ = false;
};

SystemSleepInhibitor::SystemSleepInhibitor(QString who, QString busAddress, Report report)
    : lock_(std::make_unique<Lock>(std::move(who), std::move(busAddress), std::move(report))) {}

SystemSleepInhibitor::~SystemSleepInhibitor() = default;

void SystemSleepInhibitor::Hold(const QString& why) { lock_->Hold(why); }

void SystemSleepInhibitor::Release() { lock_->Release(); }

}  // namespace brisvane::desktop
