// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"
#include "engine/time_of_day.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <exception>
#include <string>

class QTimer;

namespace brisvane {

// The alarm clock itself, without a window: it owns the alarm state and the
// timer that drives the tick (Timer1), arms the alarm from an entry, and
// rings it. It answers the engine's outlets by telling the rest of the
// program through its signals; the windows show what they are told, and the
// program's entry connects the ring to the sound, the notice, the player,
// the sleep lock and the wake-up.
//
// The ring's order: within a tick the new time is shown, and painted, before
// anything of the ring happens, since sounding, raising the alert and
// starting the player take several milliseconds.
class AlarmClock : public QObject, private AlarmOutlets {
    Q_OBJECT

public:
    AlarmClock(const Clock& clock, const TimeFormat& format, QObject* parent = nullptr);
    ~AlarmClock() override;

    const AlarmState& State() const { return state_; }
    // The saved player and song that the ring starts. The locators change
    // them when the user picks another; nothing else in the state is theirs.
    AlarmState& Settings() { return state_; }

    // Starts the timer, ticking as each second of the wall clock turns.
    void Start();
    // The program ends: the timer stops, no signal comes any more, and an
    // armed alarm counts as taken off.
    void Stop();

    // "Set Alarm": arms the alarm from the entry box's text and the AM/PM
    // choice, or takes it off when the text is no time. A failure of what the
    // signals run escapes to the caller.
    void Arm(const std::string& entryText, bool amSelected);

    // The wall-clock moment of the next ring, or an invalid one (next_ring.h).
    QDateTime NextRing() const { return nextRing_; }

signals:
    void clockTextChanged(const QString& text);
    void alarmTextChanged(const QString& text);
    void alertUpperTextChanged(const QString& text);
    void alertLowerTextChanged(const QString& text);
    // After "Set Alarm": the alert window comes up with the texts just given.
    void alertRequested();
    // The entry was no time: the message is shown, and its receiver returns
    // once the user has closed it. The alarm is already off.
    void invalidTimeEntered();
    void entryCleared();
    // An alarm was armed, taken off, or moved on to its next day: `nextRing`
    // is the moment of the next ring, invalid when none is armed.
    void armedChanged(const QDateTime& nextRing);
    // The alarm rings, for the alarm's time as the displays show it; the
    // alert's lower text becomes `alertText` ("WAKE UP !!!"). The tick's new
    // time is painted first.
    void ringing(const QString& alarmText, const QString& alertText);
    // A tick is over (the entry's cursor blinks on the tick's wake-ups).
    void ticked();
    // A tick failed (a clock that cannot be read); the next one tries again.
    void tickFailed(const std::exception_ptr& failure);

private:
    void Timer1_Timer();
    void PaceTimer();
    TimeServices Time() const;
    // Tells of the next ring when it is another than last told.
    void FollowNextRing();

    // The engine's outlets.
    void ShowClockText(const std::string& text) override;
    void ShowAlarmText(const std::string& text) override;
    void SoundBeep() override;
    void LaunchPlayer() override;
    void ShowInvalidTimeMessage() override;
    void ClearEntry() override;
    void SetAlertUpperText(const std::string& text) override;
    void SetAlertLowerText(const std::string& text) override;
    void ShowAlert() override;
    void ShowRingingAlert() override;

    const Clock& clock_;
    const TimeFormat& format_;
    AlarmState state_;
    QTimer* Timer1 = nullptr;
    QDateTime nextRing_;
    bool stopped_ = false;
    bool inTick_ = false;
    // Within a tick, the ring waits for the displays: whether it rang, and
    // the alert's words for it.
    QString ringLowerText_;
    bool rang_ = false;
};

}  // namespace brisvane
