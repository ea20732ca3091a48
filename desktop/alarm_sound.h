// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/ring_sound.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace brisvane::desktop {

// The times an alarm sound keeps; tests give their own, and a clock they move.
struct AlarmSoundTiming {
    // How long a ring waits for the sound server to start the sound.
    std::chrono::milliseconds startBound{1500};
    // How often the platform beep sounds while a ring repeats without the sound.
    std::chrono::milliseconds beepInterval{1500};
    // The clock the bound of the repetition is read on.
    std::function<std::chrono::steady_clock::time_point()> now = &std::chrono::steady_clock::now;
};

// The sound of a ring. On Linux it is the freedesktop sound theme's
// "alarm-clock-elapsed" event, played through libcanberra on a thread of its
// own, so no sound server ever holds up the tick, as an alarm's sound
// (media.role "alarm"), which desktops do not silence with their event
// sounds. When the event cannot be played (no sound server, no theme), or
// has not started within a bound because the sound server hangs, the
// platform beep sounds instead: a ring is never silent. On Windows it is the
// platform beep.
class AlarmSound : public QObject, public RingSound {
    Q_OBJECT

public:
    // How long a ring repeats at most when nothing stops it.
    static constexpr std::chrono::milliseconds kRepeatLimit{std::chrono::minutes(5)};

    // `applicationName` and `applicationId` (the desktop entry's name, which
    // is also the icon's) go with the event to the sound server.
    AlarmSound(QString applicationName, QString applicationId, std::function<void()> platformBeep,
               AlarmSoundTiming timing = {}, QObject* parent = nullptr);
    // Does not wait for a sound server that hangs.
    ~AlarmSound() override;

    // Starts the sound once and returns at once. The sound thread comes into
    // being at the first call, so start-up pays nothing for it.
    void Play() override;

    // Makes the ring go on until Stop, for `limit` at most: each time the
    // sound ends it starts again, and where it fell back to the beep, the
    // beep sounds every beep interval. When nothing is playing, it starts at
    // once.
    void RepeatUntilStopped(std::chrono::milliseconds limit = kRepeatLimit);

    // RepeatUntilStopped with its usual bound: the ring's own.
    void RepeatUntilAnswered() override { RepeatUntilStopped(); }

    // Ends the sound playing, if any, and the repetition. Returns at once.
    void Stop() override;

signals:
    // The sound server started the event.
    void started();
    // The event could not be played, for `reason`, and the platform beep
    // sounded instead.
    void fellBack(const QString& reason);
    // The sound of a ring came to its end by itself.
    void finished();

private:
    class Player;

    // The answer for ring `ring` came, or the bound ran out: the first of
    // them settles the ring, and a `failure` (empty for a start) beeps.
    void Settle(quint64 ring, const QString& failure);
    // The sound of ring `ring` ended by itself: a repeating ring starts anew.
    void Finished(quint64 ring);
    // The ring sounds as the platform beep, now and, while it repeats, on.
    void BeepInstead();
    // Whether the ring repeats still, its bound not yet over.
    bool Repeats();
    // Asks the sound thread to end what it plays.
    void CancelSound();

    const QString applicationName_;
    const QString applicationId_;
    const std::function<void()> platformBeep_;
    const AlarmSoundTiming timing_;
    QTimer startBound_;
    QTimer beeps_;
    // The ring last started, whether it is settled, and whether its sound
    // plays now.
    quint64 ring_ = 0;
    bool settled_ = true;
    bool playing_ = false;
    // Whether the ring repeats, and until when.
    bool repeating_ = false;
    std::chrono::steady_clock::time_point repeatEnd_;
    std::unique_ptr<QThread> thread_;
    Player* player_ = nullptr;  // lives on thread_, deleted when it ends
};

}  // namespace brisvane::desktop
