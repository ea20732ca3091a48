// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ring_notice.h"

#include "desktop/bus_connection.h"
#include "desktop/tell_once.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace brisvane::desktop {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The program's own connection to the session bus.
const QString kOwnBusConnection = QStringLiteral("brisvane-ring-notice");
// The action a click on the notice itself picks.
const QString kDefaultAction = QStringLiteral("default");
// The server's urgency levels: 0 low, 1 normal, 2 critical.
constexpr uchar kCritical = 2;

// One Notify call on its way, the receiver of its answer. QtDBus hands an
// answer to a receiver named with the call in the order the bus sent the
// messages, so the server's id is known before any signal the server sent
// after it, such as a click on the notice. A QDBusPendingCallWatcher made
// after the call may hear of a quick answer only after such a signal.
class NotifyCall : public QObject {
    Q_OBJECT

public:
    // `error` is set when the call failed; otherwise `id` is the server's
    // for the notice and `server` its unique name on the bus.
    using Done = std::function<void(NotifyCall* call, const QDBusError& error, uint id,
                                    const QString& server)>;

    NotifyCall(QObject* parent, Done done) : QObject(parent), done_(std::move(done)) {}

    // Withdrawn, or superseded by a later notice, before the server answered.
    bool withdrawn = false;

public slots:
    void Answered(uint id, const QDBusMessage& reply) { Finish(QDBusError(), id, reply.service()); }
    void Refused(const QDBusError& error) { Finish(error, 0, QString()); }

private:
    void Finish(const QDBusError& error, uint id, const QString& server) {
        deleteLater();
        done_(this, error, id, server);
    }

    const Done done_;
};

}  // namespace

// The notice's life: none, waiting for the bus, on its way (the Notify call
// unanswered), shown (the server's id known), and gone again once withdrawn
// or closed.
class DesktopRingNotice::Notice : public QObject {
    Q_OBJECT

public:
    Notice(QString applicationName, QString applicationId, QString busAddress, Report report)
        : applicationName_(std::move(applicationName)),
          applicationId_(std::move(applicationId)),
          tell_(std::move(report)),
          bus_(kOwnBusConnection, BusConnection::Bus::Session, std::move(busAddress)) {}

    void Show(const QString& alarmText, std::function<void()> raiseAlert) {
        raiseAlert_ = std::move(raiseAlert);
        waiting_ = alarmText;
        if (bus_.IsOpen()) {
            Send();
        } else {
            // The bus is reached at the first ring; the notice goes once it is.
            Connect();
        }
    }

    void Withdraw() {
        raiseAlert_ = nullptr;
        waiting_.reset();
        if (pending_) pending_->withdrawn = true;
        if (shownId_ != 0) Close(shownId_);
        shownId_ = 0;
    }

private slots:
    // Heard from anyone on the bus: only the server that showed the notice
    // is believed.
    void ActionInvoked(uint id, const QString& action, const QDBusMessage& message) {
        if (message.service() != server_) return;
        if (id != 0 && id == shownId_ && action == kDefaultAction && raiseAlert_) raiseAlert_();
    }

    void NotificationClosed(uint id, uint /*reason*/, const QDBusMessage& message) {
        if (message.service() != server_) return;
        if (id == shownId_) shownId_ = 0;
    }

    void BusLost() {
        bus_.Close();
        // The server's ids meant nothing on a new bus.
        shownId_ = 0;
        server_.clear();
        owner_.clear();
    }

    // The bus's answer to who serves the notices, asked just before each
    // Notify, so it comes first.
    void OwnerIs(const QString& owner) { owner_ = owner; }
    void NoOwner(const QDBusError& /*error*/) { owner_.clear(); }

private:
    void Connect() {
        bus_.Open(
            [this](QDBusConnection& bus) {
                // No service named: Qt would wait for the name's owner. The
                // sender is checked on arrival instead.
                bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                            SLOT(ActionInvoked(uint, QString, QDBusMessage)));
                bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"),
                            this, SLOT(NotificationClosed(uint, uint, QDBusMessage)));
                bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                            QStringLiteral("org.freedesktop.DBus.Local"),
                            QStringLiteral("Disconnected"), this, SLOT(BusLost()));
            },
            [this](const QString& error, bool /*hung*/) {
                if (!error.isEmpty()) {
                    waiting_.reset();
                    Tell(error);
                } else if (waiting_) {
                    Send();
                }
            });
    }

    void Send() {
        const QString alarmText = *waiting_;
        waiting_.reset();
        // A notice still on its way is superseded by this one.
        if (pending_) pending_->withdrawn = true;

        const QVariantMap hints{
            {QStringLiteral("desktop-entry"), applicationId_},
            {QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
            {QStringLiteral("category"), QStringLiteral("x-brisvane.alarm")},
            // No "sound-name": the ring plays its own sound.
        };
        // Who serves the notices, asked of the bus itself: an answer's sender
        // is not always handed on with it (Qt 6.8 leaves it empty). The bus
        // answers before the server does, so the name is known first.
        QDBusMessage owner = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        owner << kService;
        bus_.Connection().callWithCallback(
            owner, this, SLOT(OwnerIs(QString)), SLOT(NoOwner(QDBusError)),
            static_cast<int>(BusConnection::AnswerTimeout().count()));
        QDBusMessage call = Call(QStringLiteral("Notify"));
        // A notice still shown from an earlier ring is replaced, not doubled.
        call << applicationName_ << shownId_ << applicationId_ << QStringLiteral("WAKE UP !!!")
             << alarmText << QStringList{kDefaultAction, QStringLiteral("Show the alarm")}
             << hints
             // Never expires: it goes when the alarm is stopped.
             << 0;
        auto* sent = new NotifyCall(
            this, [this](NotifyCall* notify, const QDBusError& error, uint id,
                         const QString& server) { Sent(notify, error, id, server); });
        if (!bus_.Connection().callWithCallback(
                call, sent, SLOT(Answered(uint, QDBusMessage)), SLOT(Refused(QDBusError)),
                static_cast<int>(BusConnection::AnswerTimeout().count()))) {
            delete sent;
            Tell(QStringLiteral("the notice could not be sent (%1)")
                     .arg(bus_.Connection().lastError().message()));
            return;
        }
        pending_ = sent;
    }

    void Sent(NotifyCall* call, const QDBusError& error, uint id, const QString& server) {
        if (call == pending_) pending_ = nullptr;
        if (error.isValid()) {
            Tell(QStringLiteral("no notification server (%1: %2)")
                     .arg(error.name(), error.message()));
            return;
        }
        server_ = server.isEmpty() ? owner_ : server;
        if (call->withdrawn) {
            // Withdrawn before the server answered: closed now that its id is
            // known, unless a later notice took it over as its replacement.
            if (id != shownId_) Close(id);
        } else {
            shownId_ = id;
        }
    }

    void Close(uint id) {
        QDBusMessage call = Call(QStringLiteral("CloseNotification"));
        call << id;
        // The answer tells nothing the program acts on.
        if (bus_.IsOpen()) bus_.Connection().send(call);
    }

    static QDBusMessage Call(const QString& method) {
        return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    }

    // Once per run, so a desktop without notices does not fill the log.
    void Tell(const QString& reason) {
        tell_(QStringLiteral("%1: the ring shows no desktop notification: %2")
                  .arg(applicationName_, reason));
    }

    const QString applicationName_;
    const QString applicationId_;
    TellOnce tell_;
    BusConnection bus_;
    std::function<void()> raiseAlert_;
    // The alarm's text of a notice that waits for the bus.
    std::optional<QString> waiting_;
    QPointer<NotifyCall> pending_;
    // The server's unique name on the bus, from its last answer, or, where
    // that does not say, from the bus.
    QString server_;
    QString owner_;
    uint shownId_ = 0;
};

DesktopRingNotice::DesktopRingNotice(QString applicationName, QString applicationId,
                                     QString busAddress, Report report)
    : notice_(std::make_unique<Notice>(std::move(applicationName), std::move(applicationId),
                                       std::move(busAddress), std::move(report))) {}

DesktopRingNotice::~DesktopRingNotice() = default;

void DesktopRingNotice::Show(const QString& alarmText, std::function<void()> raiseAlert) {
    notice_->Show(alarmText, std::move(raiseAlert));
}

void DesktopRingNotice::Withdraw() { notice_->Withdraw(); }

}  // namespace brisvane::desktop

#include "ring_notice_dbus.moc"
