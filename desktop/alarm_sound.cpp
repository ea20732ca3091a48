// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include <QThread>

#include <utility>

namespace brisvane::desktop {

AlarmSound::AlarmSound(QString applicationName, QString applicationId,
                       std::function<void()> platformBeep, AlarmSoundTiming timing, QObject* parent)
    : QObject(parent),
      applicationName_(std::move(applicationName)),
      applicationId_(std::move(applicationId)),
      platformBeep_(std::move(platformBeep)),
      timing_(std::move(timing)) {
    startBound_.setSingleShot(true);
    // A coarse timer may end up to 5 % early, before the bound is over.
    startBound_.setTimerType(Qt::PreciseTimer);
    startBound_.setInterval(timing_.startBound);
    beeps_.setInterval(timing_.beepInterval);
    connect(&beeps_, &QTimer::timeout, this, [this] {
        if (!Repeats()) {
            beeps_.stop();
            return;
        }
        platformBeep_();
    });
}

void AlarmSound::RepeatUntilStopped(std::chrono::milliseconds limit) {
    repeating_ = true;
    repeatEnd_ = timing_.now() + limit;
    // A sound that plays, or is being started, carries the ring on at its
    // end or its failure; so do the beeps that sound already.
    if (playing_ || !settled_ || beeps_.isActive()) return;
    Play();
}

void AlarmSound::Stop() {
    repeating_ = false;
    beeps_.stop();
    const bool sounding = playing_ || !settled_;
    // What the sound server answers later for this ring is too late.
    settled_ = true;
    playing_ = false;
    startBound_.stop();
    if (sounding) CancelSound();
}

bool AlarmSound::Repeats() {
    if (repeating_ && timing_.now() >= repeatEnd_) repeating_ = false;
    return repeating_;
}

void AlarmSound::BeepInstead() {
    platformBeep_();
    if (Repeats()) beeps_.start();
}

void AlarmSound::Settle(quint64 ring, const QString& failure) {
    // An answer that comes after the bound, or for an earlier ring, is too late.
    if (ring != ring_ || settled_) return;
    settled_ = true;
    startBound_.stop();
    if (failure.isEmpty()) {
        playing_ = true;
        emit started();
        return;
    }
    BeepInstead();
    emit fellBack(failure);
}

void AlarmSound::Finished(quint64 ring) {
    if (ring != ring_ || !playing_) return;
    playing_ = false;
    emit finished();
    if (Repeats()) Play();
}

}  // namespace brisvane::desktop
