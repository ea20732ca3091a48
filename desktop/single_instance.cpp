// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>

#include <utility>

namespace brisvane::desktop {
namespace {

// How long a start waits for the running program to take its request, and
// for another start to decide: both are quick, so only one that hangs takes
// longer.
constexpr int kAnswerMilliseconds = 2000;
constexpr int kTurnMilliseconds = 5000;

}  // namespace

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {
    // The user's own: no other user can ask this program for anything.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            // A connection is the whole request.
            client->disconnectFromServer();
            client->deleteLater();
            emit raiseRequested();
        }
    });
}

SingleInstance::Start SingleInstance::Claim(QString* problem) {
    // Two starts at once take turns, so the second finds the first's socket
    // rather than putting its own in its place. The lock of a start that was
    // killed is taken over (QLockFile checks that its process is gone).
    const QString lockName = socketName_ + QStringLiteral(".lock");
    // A pipe's name is no path: its lock goes to the user's temporary folder.
    QLockFile turn(QFileInfo(socketName_).isAbsolute() ? lockName
                                                       : QDir(QDir::tempPath()).filePath(lockName));
    if (!turn.tryLock(kTurnMilliseconds) && problem != nullptr) {
        *problem = QStringLiteral("the start lock %1 is held").arg(turn.fileName());
    }

    // Before the running program hears of this start, which may be at once.
    LendForeground();
    QLocalSocket running;
    running.connectToServer(socketName_);
    if (running.waitForConnected(kAnswerMilliseconds)) {
        running.disconnectFromServer();
        return Start::AlreadyRunning;
    }
    // Nobody answers. A socket of the user's own alone is made beside the
    // name and renamed over it, which also replaces one that a killed
    // program left behind.
    if (!server_.listen(socketName_) && problem != nullptr) {
        *problem =
            QStringLiteral("cannot listen on %1: %2").arg(socketName_, server_.errorString());
    }
    return Start::First;
}

}  // namespace brisvane::desktop
