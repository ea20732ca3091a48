// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace brisvane::desktop {

// One program per user: the first start claims a name of the user's own,
// and a later start, finding it taken, sends the running program a request
// and ends.
//
// The name, UserSocketName's:
// - Linux: a Unix stream socket `<runtime folder>/<application id>.instance`,
//   the runtime folder being $XDG_RUNTIME_DIR when the user owns it with
//   mode 0700, else Qt's runtime location when that passes the same check;
//   with neither, the abstract socket name `@<application id>-<uid>`. The
//   claim is the socket itself: starts take turns on the runtime folder's
//   flock (the kernel drops it with a process that ends), and a socket that
//   nobody answers on is replaced. An abstract name is claimed by its bind.
// - Windows: `<application id>-<user name>`. The claim is the named mutex
//   `Local\<name>`, made for the user alone (a mutex of another owner is not
//   taken for this user's); the requests come through the named pipe
//   `\\.\pipe\<name>`, which admits the user alone.
//
// A request, the same on both: a client connects, writes at most one line
// and closes its end. The program answers nothing.
//   "quit\n"                   the program ends as its Exit does
//   "raise\n", or nothing      the main window comes to the front
// Another line is ignored, and so is a client of another user (Linux checks
// the peer's credentials, both on a request and before a start takes a
// socket for the running program's).
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static QString UserSocketName(const QString& applicationId);

    explicit SingleInstance(QString socketName, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,           // this program is the one, or none could be claimed safely
        AlreadyRunning,  // another one runs and was asked to come to the front
    };
    // Decides which this program is, without waiting on another process
    // longer than a moment. When the name cannot be claimed safely, the
    // program runs as the first and `problem` says why: a later start may
    // then run beside it.
    Start Claim(QString* problem = nullptr);
    // Takes requests once the event loop runs; called after the main window
    // is shown. On Windows it opens the pipe (a later start waits for it); on
    // Linux the socket was made by Claim and its requests wait there.
    void Listen(QString* problem = nullptr);

signals:
    // A later start, or a client writing "raise\n", asked for the front.
    void raiseRequested();
    // A client wrote "quit\n": the program ends as its Exit does.
    void quitRequested();

private:
    // Acts on a request's text: what a client wrote before it closed, or its
    // first line.
    void Take(const QByteArray& request);

    // Lets the running program take the foreground this start was given by
    // the user (Windows gives it only to the program the user started).
    static void LendForeground();

    // The socket or pipe and the claim, per system.
    struct Channel;

    const QString socketName_;
    std::unique_ptr<Channel> channel_;
};

}  // namespace brisvane::desktop
