// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace brisvane::desktop {

// One program per user: the first start listens on a local socket of the
// user's own (a named pipe on Windows), and a later start, finding it, asks
// the running program to come to the front and ends. A socket left behind
// by a program that was killed answers nobody, and the next start takes its
// place.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket's name for `applicationId` and the user running this
    // program: on Linux a path in the user's runtime folder
    // ($XDG_RUNTIME_DIR, else the temporary folder with the user's id in the
    // name); on Windows a pipe name with the user's name in it.
    static QString UserSocketName(const QString& applicationId);

    explicit SingleInstance(QString socketName, QObject* parent = nullptr);

    enum class Start {
        First,           // this program is the one; it listens for later starts
        AlreadyRunning,  // another one runs and was asked to come to the front
    };
    // Decides which this program is. When the socket cannot be had at all,
    // the program runs as the first, and `problem` says why.
    Start Claim(QString* problem = nullptr);

signals:
    // A later start asked this program to come to the front.
    void raiseRequested();

private:
    // Lets the running program take the foreground this start was given by
    // the user (Windows gives it only to the program the user started).
    static void LendForeground();

    const QString socketName_;
    QLocalServer server_;
};

}  // namespace brisvane::desktop
