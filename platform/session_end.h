// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <memory>

namespace brisvane::platform {

// Tells when the program is asked to end from outside, as the end of the
// desktop session asks: on Linux SIGTERM, SIGINT and SIGHUP; on Windows the
// session's end (WM_ENDSESSION, to the program's windows). Nothing is done
// inside a signal handler: the signal is written into a pipe, and `ending`
// comes from the Qt event loop. On Windows `ending` is emitted while the
// message is handled, before it returns, since the system ends the process
// once it has: whatever is connected to it runs at once (a direct connection).
// A signal the program was started with ignored (nohup) stays ignored. One
// object at a time, made once the application object exists; its end gives
// the signals back as they were.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

signals:
    // The program is to end, as "Exit" ends it. Emitted once.
    void ending();

private:
    class Watch;

    void End();

    std::unique_ptr<Watch> watch_;
    bool ended_ = false;
};

}  // namespace brisvane::platform
