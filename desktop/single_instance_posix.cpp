// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hand-written over the socket calls: QLocalServer would bring Qt Network
// (nine libraries, 1.6 MiB resident) for one socket, takes its turn through
// a lock file flushed to disk, and checks no peer's user.

#include "desktop/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brisvane::desktop {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long a start waits for another start's turn, and the program for a
// client's request: both are quick, so only one that hangs takes longer. A
// client that has written nothing by then asked for the front.
constexpr milliseconds kTurnTime{2000};
constexpr milliseconds kAnswerTime{2000};
constexpr milliseconds kRetryTime{1};
// The longest request line taken.
constexpr qsizetype kRequestLimit = 64;

const char kAbstractMark = '@';

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A file descriptor, closed at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Descriptor(std::move(other)).Swap(*this);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    void Swap(Descriptor& other) { std::swap(fd_, other.fd_); }
    int fd_;
};

// The user's alone: a folder this user owns that nobody else may enter.
bool IsUsersOwnFolder(const QString& folder) {
    struct stat status {};
    return !folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == 0700;
}

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
    bool abstract = false;
};

// The socket address of a path, or of an abstract name after '@'; false
// when it is too long for one.
bool MakeAddress(const QString& name, Address* address) {
    address->abstract = name.startsWith(QLatin1Char(kAbstractMark));
    const QByteArray bytes = address->abstract ? name.mid(1).toUtf8() : QFile::encodeName(name);
    // An abstract name starts with a NUL byte; a path ends with one.
    const std::size_t size = static_cast<std::size_t>(bytes.size()) + 1;
    if (bytes.isEmpty() || size > sizeof address->un.sun_path) return false;
    address->un.sun_family = AF_UNIX;
    std::memcpy(address->un.sun_path + (address->abstract ? 1 : 0), bytes.constData(),
                static_cast<std::size_t>(bytes.size()));
    address->length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size);
    return true;
}

// The user whose process is at the other end of a connected socket.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

Descriptor NewSocket() {
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

// The starts of one user take turns on the runtime folder: each holds its
// flock while it connects and binds. Not a file of its own: the kernel
// drops the lock of a process that ends, and nothing is left behind.
class FolderTurn {
public:
    explicit FolderTurn(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        const auto deadline = steady_clock::now() + kTurnTime;
        while (fd_.valid() && ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || steady_clock::now() >= deadline) return;
            std::this_thread::sleep_for(kRetryTime);
        }
        taken_ = fd_.valid();
    }
    // Closing the descriptor drops the lock.
    bool taken() const { return taken_; }

private:
    Descriptor fd_;
    bool taken_ = false;
};

enum class Reach {
    Answered,    // a program of this user listens; it was sent the request
    Foreign,     // something of another user listens
    Nobody,      // no socket, or one that nobody listens on
    Unreachable  // another error, in `error`
};

// Connects to the running program and asks it to come to the front.
Reach AskToRaise(const Address& address, int* error) {
    const Descriptor fd = NewSocket();
    if (!fd.valid()) {
        *error = errno;
        return Reach::Unreachable;
    }
    // A Unix socket connects at once, or refuses; a program whose queue of
    // connections is full (EAGAIN) is hung.
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.un), address.length) != 0) {
        *error = errno;
        return *error == ENOENT || *error == ECONNREFUSED ? Reach::Nobody : Reach::Unreachable;
    }
    if (!PeerIsThisUser(fd.get())) return Reach::Foreign;
    static const char kRequest[] = "raise\n";
    // Sent whole or not at all into an empty socket; without it, the
    // connection alone asks the same.
    (void)!::send(fd.get(), kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
    return Reach::Answered;
}

// Binds and listens, on a path with a socket that only its user may use.
Descriptor Bind(const Address& address, int* error) {
    Descriptor fd = NewSocket();
    if (!fd.valid() ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address.un), address.length) != 0 ||
        (!address.abstract && ::chmod(address.un.sun_path, 0600) != 0) ||
        ::listen(fd.get(), SOMAXCONN) != 0) {
        *error = errno;
        return Descriptor();
    }
    return fd;
}

// Reads one client's request without waiting for it: done gets what the
// client wrote up to its first line's end, its close or kAnswerTime.
class RequestReader : public QObject {
public:
    RequestReader(Descriptor fd, QObject* parent, std::function<void(const QByteArray&)> done)
        : QObject(parent),
          fd_(std::move(fd)),
          notifier_(fd_.get(), QSocketNotifier::Read),
          done_(std::move(done)) {
        connect(&notifier_, &QSocketNotifier::activated, this, &RequestReader::Read);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &RequestReader::Finish);
        timer_.start(kAnswerTime);
    }

private:
    void Read() {
        char buffer[kRequestLimit];
        for (;;) {
            const ssize_t size = ::read(fd_.get(), buffer, sizeof buffer);
            if (size < 0 && errno == EINTR) continue;
            if (size < 0 && errno == EAGAIN) return;
            if (size > 0) text_.append(buffer, size);
            if (size <= 0 || text_.contains('\n') || text_.size() > kRequestLimit) break;
        }
        Finish();
    }

    void Finish() {
        if (finished_) return;
        finished_ = true;
        notifier_.setEnabled(false);
        timer_.stop();
        done_(text_);
        deleteLater();
    }

    Descriptor fd_;
    QSocketNotifier notifier_;
    QTimer timer_;
    QByteArray text_;
    std::function<void(const QByteArray&)> done_;
    bool finished_ = false;
};

}  // namespace

// The listening socket and the clients whose requests are still coming.
struct SingleInstance::Channel {
    Address address;
    Descriptor listening;
    // The path's inode while it is this program's socket, removed at the end.
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Channel() {
        struct stat status {};
        if (inode != 0 && ::stat(address.un.sun_path, &status) == 0 && status.st_ino == inode) {
            ::unlink(address.un.sun_path);
        }
    }
};

QString SingleInstance::UserSocketName(const QString& applicationId) {
    // A folder of another user, or one others may enter, could hold a socket
    // another user put there; Qt's own runtime location is made and checked
    // for the user. With neither, or a path too long for a socket, the
    // abstract name with the user's id, whose peer is checked.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!IsUsersOwnFolder(runtime))
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(applicationId + QStringLiteral(".instance"));
    // A socket's path has room for 107 bytes.
    Address address;
    if (IsUsersOwnFolder(runtime) && MakeAddress(path, &address)) return path;
    return QStringLiteral("%1%2-%3")
        .arg(QLatin1Char(kAbstractMark))
        .arg(applicationId)
        .arg(::geteuid());
}

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::Claim(QString* problem) {
    const auto tell = [&](const QString& text) {
        if (problem != nullptr) *problem = text;
        return Start::First;
    };
    // Before the running program hears of this start, which may be at once.
    LendForeground();
    auto channel = std::make_unique<Channel>();
    if (!MakeAddress(socketName_, &channel->address)) {
        return tell(QStringLiteral("the socket name %1 is too long").arg(socketName_));
    }
    const Address& address = channel->address;

    int error = 0;
    if (address.abstract) {
        // One bind claims it. A name bound and not yet listened on is
        // another start's, a moment away from listening.
        const auto deadline = steady_clock::now() + kTurnTime;
        for (;;) {
            channel->listening = Bind(address, &error);
            if (channel->listening.valid()) break;
            if (error != EADDRINUSE) {
                return tell(
                    QStringLiteral("cannot listen on %1: %2").arg(socketName_, ErrorText(error)));
            }
            const Reach reach = AskToRaise(address, &error);
            if (reach == Reach::Answered) return Start::AlreadyRunning;
            if (reach == Reach::Foreign) {
                return tell(QStringLiteral("the socket %1 is another user's").arg(socketName_));
            }
            if (reach == Reach::Unreachable || steady_clock::now() >= deadline) {
                return tell(QStringLiteral("the socket %1 is taken and does not answer: %2")
                                .arg(socketName_, ErrorText(error)));
            }
            std::this_thread::sleep_for(kRetryTime);
        }
    } else {
        const QString folder = QFileInfo(socketName_).absolutePath();
        const FolderTurn turn(folder);
        // Without the turn this start goes on alone: a start at the same
        // moment may then run beside it.
        QString turnProblem;
        if (!turn.taken()) turnProblem = QStringLiteral("no turn on the folder %1").arg(folder);

        switch (AskToRaise(address, &error)) {
            case Reach::Answered:
                return Start::AlreadyRunning;
            case Reach::Foreign:
                return tell(QStringLiteral("the socket %1 is another user's").arg(socketName_));
            case Reach::Unreachable:
                return tell(QStringLiteral("cannot reach the socket %1: %2")
                                .arg(socketName_, ErrorText(error)));
            case Reach::Nobody:
                break;
        }
        // Left by a program that was killed, or none: this start's takes
        // its place.
        if (::unlink(address.un.sun_path) != 0 && errno != ENOENT) {
            return tell(QStringLiteral("cannot replace %1: %2").arg(socketName_, ErrorText(errno)));
        }
        channel->listening = Bind(address, &error);
        struct stat status {};
        if (!channel->listening.valid()) {
            return tell(
                QStringLiteral("cannot listen on %1: %2").arg(socketName_, ErrorText(error)));
        }
        if (::stat(address.un.sun_path, &status) == 0) channel->inode = status.st_ino;
        if (problem != nullptr && !turnProblem.isEmpty()) *problem = turnProblem;
    }

    channel->notifier =
        std::make_unique<QSocketNotifier>(channel->listening.get(), QSocketNotifier::Read);
    connect(channel->notifier.get(), &QSocketNotifier::activated, this, [this] {
        for (;;) {
            Descriptor client(::accept4(channel_->listening.get(), nullptr, nullptr,
                                        SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!client.valid()) return;
            // Another user's request is none: the abstract name is open to all.
            if (!PeerIsThisUser(client.get())) continue;
            new RequestReader(std::move(client), this,
                              [this](const QByteArray& request) { Take(request); });
        }
    });
    channel_ = std::move(channel);
    return Start::First;
}

void SingleInstance::Listen(QString* /*problem*/) {}

// X11 and Wayland leave the foreground to the window manager, which the
// running program asks itself.
void SingleInstance::LendForeground() {}

}  // namespace brisvane::desktop
