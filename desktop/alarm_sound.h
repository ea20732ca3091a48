// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace brisvane::desktop {

// The sound of a ring. On Linux it is the freedesktop sound theme's
// "alarm-clock-elapsed" event, played through libcanberra on a thread of its
// own, so no sound server ever holds up the tick. When the event cannot be
// played (no sound server, no theme), or has not started within a bound
// because the sound server hangs, the platform beep sounds instead: a ring is
// never silent. On Windows it is the platform beep.
class AlarmSound : public QObject {
    Q_OBJECT

public:
    // How long a ring waits for the sound server to start the event.
    static constexpr std::chrono::milliseconds kStartBound{1500};

    // `applicationName` and `applicationId` (the desktop entry's name, which
    // is also the icon's) go with the event to the sound server. Tests pass
    // a bound of their own.
    AlarmSound(QString applicationName, QString applicationId, std::function<void()> platformBeep,
               std::chrono::milliseconds startBound = kStartBound, QObject* parent = nullptr);
    ~AlarmSound() override;

    // Starts the sound once and returns at once. The sound thread comes into
    // being at the first call, so start-up pays nothing for it.
    void Play();

signals:
    // The sound server started the event.
    void started();
    // The event could not be played, for `reason`, and the platform beep
    // sounded instead.
    void fellBack(const QString& reason);

private:
    class Player;

    // The answer for ring `ring` came, or the bound ran out: the first of
    // them settles the ring, and a `failure` (empty for a start) beeps.
    void Settle(quint64 ring, const QString& failure);

    const QString applicationName_;
    const QString applicationId_;
    const std::function<void()> platformBeep_;
    QTimer startBound_;
    // The ring last started, and whether it is settled.
    quint64 ring_ = 0;
    bool settled_ = true;
    std::unique_ptr<QThread> thread_;
    Player* player_ = nullptr;  // lives on thread_, deleted when it ends
};

}  // namespace brisvane::desktop
