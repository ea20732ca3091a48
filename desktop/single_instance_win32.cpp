// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace brisvane::desktop {
namespace {

// How long a later start waits for the running program's pipe, which opens
// once its main window is shown (on a busy machine, at the start of a
// session, that may take seconds), and a client's request may take.
constexpr int kPipeMilliseconds = 15000;
constexpr int kAnswerMilliseconds = 2000;
constexpr int kRetryMilliseconds = 20;
// The longest request line taken.
constexpr qint64 kRequestLimit = 64;

QString ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString result = text != nullptr ? QString::fromWCharArray(text).trimmed()
                                           : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return result;
}

// The user this program runs as: its token's user SID, as bytes.
std::vector<BYTE> ThisUser() {
    std::vector<BYTE> user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> info(size);
    if (size != 0 && GetTokenInformation(token, TokenUser, info.data(), size, &size)) {
        const PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
        const BYTE* bytes = static_cast<const BYTE*>(sid);
        user.assign(bytes, bytes + GetLengthSid(sid));
    }
    CloseHandle(token);
    return user;
}

// Whether the kernel object's owner is `user`.
bool OwnedBy(HANDLE object, std::vector<BYTE>& user) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const bool same = owner != nullptr && !user.empty() && EqualSid(owner, user.data());
    LocalFree(descriptor);
    return same;
}

// A security descriptor that gives `user` alone all access, with `user` as
// its owner.
PSECURITY_DESCRIPTOR ForUserAlone(std::vector<BYTE>& user) {
    wchar_t* sid = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(user.data(), &sid)) return nullptr;
    const QString text = QStringLiteral("O:%1D:P(A;;GA;;;%1)").arg(QString::fromWCharArray(sid));
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(
        reinterpret_cast<const wchar_t*>(text.utf16()), SDDL_REVISION_1, &descriptor, nullptr);
    return descriptor;
}

}  // namespace

// The claim, held open while the program runs, and the pipe.
struct SingleInstance::Channel {
    HANDLE mutex = nullptr;
    QLocalServer server;

    ~Channel() {
        if (mutex != nullptr) CloseHandle(mutex);
    }
};

QString SingleInstance::UserSocketName(const QString& applicationId) {
    // Pipe names are the machine's: the user's name keeps each user's apart.
    wchar_t user[256 + 1] = {};
    DWORD size = sizeof user / sizeof user[0];
    const QString name = GetUserNameW(user, &size) ? QString::fromWCharArray(user) : QString();
    return applicationId + QStringLiteral("-") + name;
}

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)), channel_(std::make_unique<Channel>()) {
    // The user's own: no other user can ask this program for anything.
    channel_->server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&channel_->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = channel_->server.nextPendingConnection()) {
            // The request is what the client wrote up to its first line's end
            // or its close; one that says nothing for long asked for the front.
            auto* timer = new QTimer(client);
            timer->setSingleShot(true);
            const auto finish = [this, client, taken = std::make_shared<bool>(false)] {
                if (std::exchange(*taken, true)) return;
                Take(client->readAll().left(kRequestLimit + 1));
                client->abort();
                client->deleteLater();
            };
            connect(client, &QLocalSocket::readyRead, this, [client, finish] {
                if (client->canReadLine() || client->bytesAvailable() > kRequestLimit) finish();
            });
            connect(client, &QLocalSocket::disconnected, this, finish);
            connect(timer, &QTimer::timeout, this, finish);
            timer->start(kAnswerMilliseconds);
            // It may have written and gone before this start heard of it.
            if (client->canReadLine() || client->state() != QLocalSocket::ConnectedState) finish();
        }
    });
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::Claim(QString* problem) {
    const auto tell = [&](const QString& text) {
        if (problem != nullptr) *problem = text;
    };
    std::vector<BYTE> user = ThisUser();
    const QString mutexName = QStringLiteral("Local\\") + socketName_;
    // Made, or opened when it exists, in one step; it lives while a program
    // holds it open. True when this start made it.
    const auto claim = [&]() -> std::optional<bool> {
        PSECURITY_DESCRIPTOR descriptor = ForUserAlone(user);
        if (descriptor == nullptr) {
            tell(QStringLiteral("cannot make a security descriptor for this user"));
            return std::nullopt;
        }
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        channel_->mutex =
            CreateMutexW(&attributes, FALSE, reinterpret_cast<const wchar_t*>(mutexName.utf16()));
        const DWORD error = GetLastError();
        LocalFree(descriptor);
        if (channel_->mutex == nullptr) {
            // Taken by another user, who gave this one no access.
            tell(QStringLiteral("cannot claim %1: %2").arg(mutexName, ErrorText(error)));
            return std::nullopt;
        }
        if (error == ERROR_ALREADY_EXISTS && !OwnedBy(channel_->mutex, user)) {
            CloseHandle(std::exchange(channel_->mutex, nullptr));
            tell(QStringLiteral("%1 is another user's").arg(mutexName));
            return std::nullopt;
        }
        return error != ERROR_ALREADY_EXISTS;
    };
    const std::optional<bool> made = claim();
    if (!made || *made) return Start::First;

    // Another start of this user's runs: its pipe opens once its main window
    // is shown.
    LendForeground();
    QLocalSocket running;
    const QDeadlineTimer deadline(kPipeMilliseconds);
    while (running.connectToServer(socketName_), !running.waitForConnected(kAnswerMilliseconds)) {
        if (deadline.hasExpired()) {
            // It may have ended before it opened its pipe: then this start
            // is the first.
            CloseHandle(std::exchange(channel_->mutex, nullptr));
            const std::optional<bool> again = claim();
            if (!again || *again) return Start::First;
            tell(QStringLiteral("the running program does not answer on %1: %2")
                     .arg(socketName_, running.errorString()));
            return Start::AlreadyRunning;
        }
        QThread::msleep(kRetryMilliseconds);
    }
    // Connecting says it all: a client that writes nothing asks for the
    // front, and this start need not wait for its bytes to go.
    running.abort();
    return Start::AlreadyRunning;
}

void SingleInstance::Listen(QString* problem) {
    if (channel_->mutex == nullptr || channel_->server.isListening()) return;
    if (!channel_->server.listen(socketName_) && problem != nullptr) {
        *problem = QStringLiteral("cannot listen on %1: %2")
                       .arg(socketName_, channel_->server.errorString());
    }
}

void SingleInstance::LendForeground() {
    // Any process: the running one's id is not known here, and this start
    // ends at once.
    AllowSetForegroundWindow(ASFW_ANY);
}

}  // namespace brisvane::desktop
