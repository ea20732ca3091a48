// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The daemon's answer is asked for by hand, with one line of the bus's
// authentication on a local socket of our own (POSIX: the program links no
// Qt Network on Linux), because Qt's connectToBus has no time limit and holds
// Qt's one bus thread while it waits: against a stopped dbus-daemon it did not
// return in 100 s, and every other bus of the program stood still meanwhile
// (see bus_connection.h).

#include "desktop/bus_connection.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brisvane::desktop {
namespace {

std::atomic<long long> answerTimeout{5000};

// Where libdbus looks for the system bus when the environment names none.
const QString kSystemBusSocket = QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");

// The first entry of a bus address ("unix:path=/run/user/1000/bus;..."),
// when it is a local socket: its path, or its name in the abstract
// namespace. Other transports (tcp, autolaunch) are not probed.
struct LocalSocket {
    QString name;
    bool abstract = false;
};

std::optional<LocalSocket> LocalSocketOf(const QString& address) {
    const QString first = address.section(u';', 0, 0);
    if (!first.startsWith(QStringLiteral("unix:"))) return std::nullopt;
    const QStringList pairs = first.mid(5).split(u',');
    for (const QString& pair : pairs) {
        const QString key = pair.section(u'=', 0, 0);
        // Values are escaped as %XX.
        const QString value =
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.section(u'=', 1).toUtf8()));
        if (key == QStringLiteral("path")) return LocalSocket{value, false};
        if (key == QStringLiteral("abstract")) return LocalSocket{value, true};
    }
    return std::nullopt;
}

// Why a local socket could not be reached, in words for the report.
QString SocketError(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("no such socket");
        case ECONNREFUSED:
            return QStringLiteral("connection refused");
        case EACCES:
            return QStringLiteral("access denied");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Connects a socket to `socket` without waiting (a local socket's connect
// never does: a daemon that does not accept leaves it in the backlog) and
// sends an AUTH without a mechanism, which the daemon answers with the
// mechanisms it takes ("REJECTED EXTERNAL"). Returns the descriptor, or -1
// with errno set.
int SendProbe(const LocalSocket& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = socket.name.toLocal8Bit();
    const std::size_t offset = socket.abstract ? 1 : 0;
    if (name.size() + offset >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path + offset, name.constData(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               name.size() + (socket.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    static constexpr char kAuth[] = {'\0', 'A', 'U', 'T', 'H', '\r', '\n'};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::send(fd, kAuth, sizeof(kAuth), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(kAuth))) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

std::chrono::milliseconds BusConnection::AnswerTimeout() {
    return std::chrono::milliseconds(answerTimeout.load());
}

void BusConnection::SetAnswerTimeout(std::chrono::milliseconds timeout) {
    answerTimeout.store(timeout.count());
}

BusConnection::BusConnection(QString name, Bus bus, QString address, QObject* parent)
    : QObject(parent), name_(std::move(name)), bus_(bus), address_(std::move(address)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("the %1 does not answer within %2 ms")
                 .arg(BusName())
                 .arg(AnswerTimeout().count()),
             true);
    });
}

BusConnection::~BusConnection() {
    *alive_ = false;
    Close();
    if (worker_ == nullptr) return;
    // After the connection's own end, queued before.
    QMetaObject::invokeMethod(workerContext_, [context = workerContext_] {
        delete context;
        QThread::currentThread()->quit();
    });
    // A worker still held by a daemon that stopped answering after its
    // probe is left to end by itself.
    if (worker_->wait(AnswerTimeout().count())) {
        delete worker_;
    } else {
        connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    }
}

QString BusConnection::BusName() const {
    return bus_ == Bus::System ? QStringLiteral("system bus") : QStringLiteral("session bus");
}

void BusConnection::Open(Prepare prepare, Opened opened) {
    if (open_ || opening_) return;
    opening_ = true;
    prepare_ = std::move(prepare);
    opened_ = std::move(opened);
    ++attempt_;
    deadline_.start(AnswerTimeout());
    const QString address = ResolvedAddress();
    if (LocalSocketOf(address)) {
        Probe(address);
    } else {
        Hand();
    }
}

void BusConnection::Close() { Close(QDBusMessage()); }

void BusConnection::Close(const QDBusMessage& farewell) {
    const bool wasOpen = open_;
    const bool hadConnection = open_ || opening_;
    ++attempt_;
    deadline_.stop();
    opening_ = open_ = false;
    connection_.reset();
    EndProbe();
    if (!hadConnection || worker_ == nullptr) return;
    const bool sendFarewell = wasOpen && farewell.type() == QDBusMessage::MethodCallMessage;
    QMetaObject::invokeMethod(workerContext_, [name = name_, farewell, sendFarewell] {
        if (sendFarewell) {
            QDBusConnection(name).call(farewell, QDBus::Block,
                                       static_cast<int>(AnswerTimeout().count() / 2));
        }
        QDBusConnection::disconnectFromBus(name);
    });
}

QString BusConnection::ResolvedAddress() const {
    if (!address_.isEmpty()) return address_;
    if (bus_ == Bus::System) {
        const QString named = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
        return named.isEmpty() ? kSystemBusSocket : named;
    }
    const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty()) return named;
    // libdbus's own fallback, the user's bus in the runtime folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) {
        return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    }
    // Left to Qt (autolaunch and the like), unprobed.
    return QString();
}

void BusConnection::Probe(const QString& address) {
    const int fd = SendProbe(*LocalSocketOf(address));
    if (fd < 0) {
        // Told from the event loop, as every other outcome is.
        QMetaObject::invokeMethod(
            this,
            [this, attempt = attempt_,
             error = QStringLiteral("%1: %2").arg(address, SocketError(errno))] {
                if (attempt == attempt_ && opening_) {
                    Fail(QStringLiteral("no %1 (%2)").arg(BusName(), error), false);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    probe_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // Any answer, or the daemon closing the socket, is an answer: Qt's own
    // connection then says what it is worth.
    connect(probe_.get(), &QSocketNotifier::activated, this, [this] { Hand(); });
}

void BusConnection::EndProbe() {
    if (probe_ == nullptr) return;
    // Perhaps from within the notifier's own signal: it goes later.
    QSocketNotifier* notifier = probe_.release();
    notifier->setEnabled(false);
    ::close(static_cast<int>(notifier->socket()));
    notifier->deleteLater();
}

QThread* BusConnection::Worker() {
    if (worker_ == nullptr) {
        worker_ = new QThread;
        worker_->setObjectName(name_);
        workerContext_ = new QObject;
        workerContext_->moveToThread(worker_);
        worker_->start();
    }
    return worker_;
}

void BusConnection::Hand() {
    EndProbe();
    Worker();
    const QString address = ResolvedAddress();
    const QDBusConnection::BusType type =
        bus_ == Bus::System ? QDBusConnection::SystemBus : QDBusConnection::SessionBus;
    QMetaObject::invokeMethod(
        workerContext_, [self = QPointer<BusConnection>(this), alive = alive_, attempt = attempt_,
                         name = name_, address, type, prepare = prepare_] {
            QDBusConnection connection = address.isEmpty()
                                             ? QDBusConnection::connectToBus(type, name)
                                             : QDBusConnection::connectToBus(address, name);
            // The receivers that `prepare` names are gone with their owner.
            if (connection.isConnected() && prepare && *alive) prepare(connection);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, attempt, connection] {
                if (self) self->Finished(attempt, connection);
            });
        });
}

void BusConnection::Finished(qulonglong attempt, const QDBusConnection& connection) {
    // An attempt given up meanwhile: its connection was let go after it.
    if (attempt != attempt_ || !opening_) return;
    if (!connection.isConnected()) {
        const QString error = connection.lastError().message();
        Fail(QStringLiteral("no %1 (%2)").arg(BusName(), error), false);
        return;
    }
    deadline_.stop();
    opening_ = false;
    open_ = true;
    connection_ = std::make_unique<QDBusConnection>(connection);
    const Opened opened = std::move(opened_);
    opened_ = nullptr;
    if (opened) opened(QString(), false);
}

void BusConnection::Fail(const QString& error, bool hung) {
    const Opened opened = std::move(opened_);
    opened_ = nullptr;
    Close();
    if (opened) opened(error, hung);
}

}  // namespace brisvane::desktop
