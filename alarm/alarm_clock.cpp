// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "alarm/alarm_clock.h"

#include "alarm/next_ring.h"
#include "engine/alarm_entry.h"
#include "engine/alarm_tick.h"
#include "engine/tick_pace.h"
#include "platform/system_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace brisvane {

using platform::FromSystemText;

AlarmClock::AlarmClock(const Clock& clock, const TimeFormat& format, QObject* parent)
    : QObject(parent), clock_(clock), format_(format) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Kept to the millisecond: a coarse timer may stray by 5% of its interval.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(kTickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &AlarmClock::Timer1_Timer);
}

AlarmClock::~AlarmClock() = default;

void AlarmClock::Start() {
    if (stopped_) return;
    Timer1->start();
    PaceTimer();
}

void AlarmClock::Stop() {
    if (stopped_) return;
    stopped_ = true;
    Timer1->stop();
    if (nextRing_.isValid()) {
        nextRing_ = QDateTime();
        emit armedChanged(nextRing_);
    }
}

void AlarmClock::Arm(const std::string& entryText, bool amSelected) {
    if (stopped_) return;
    ArmAlarm(state_, *this, Time(), entryText, amSelected);
    FollowNextRing();
}

void AlarmClock::Timer1_Timer() {
    if (stopped_) return;
    inTick_ = true;
    rang_ = false;
    try {
        Tick(state_, *this, Time());
    } catch (...) {
        inTick_ = false;
        emit tickFailed(std::current_exception());
    }
    inTick_ = false;
    if (rang_ && !stopped_) {
        // The new time is on the screen first, in whichever window is in
        // front; the displays' changes wait as update requests until here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        emit ringing(FromSystemText(state_.AlarmText), ringLowerText_);
    }
    FollowNextRing();
    PaceTimer();
    if (!stopped_) emit ticked();
}

void AlarmClock::PaceTimer() {
    // A stopped timer stays stopped: the program has ended, or a test drives
    // the tick by hand.
    if (!Timer1->isActive()) return;
    try {
        Timer1->start(MillisecondsToNextTick(clock_.Now().millisecond));
    } catch (...) {
        // A clock that cannot be read fails the tick, which tells of it; the
        // timer keeps its last wait.
    }
}

TimeServices AlarmClock::Time() const { return TimeServices{clock_, format_}; }

void AlarmClock::FollowNextRing() {
    if (stopped_) return;
    const QDateTime next = NextRingMoment(state_);
    if (next == nextRing_ && next.isValid() == nextRing_.isValid()) return;
    nextRing_ = next;
    emit armedChanged(nextRing_);
}

void AlarmClock::ShowClockText(const std::string& text) {
    emit clockTextChanged(FromSystemText(text));
}

void AlarmClock::ShowAlarmText(const std::string& text) {
    emit alarmTextChanged(FromSystemText(text));
}

// The ring's own steps come together in `ringing`, which the program's entry
// fans out to the sound, the alert, the notice and the player in this order.
void AlarmClock::SoundBeep() { rang_ = true; }
void AlarmClock::LaunchPlayer() { rang_ = true; }
void AlarmClock::ShowRingingAlert() { rang_ = true; }

void AlarmClock::ShowInvalidTimeMessage() {
    // The alarm was taken off just before: the machine may sleep while the
    // message waits for the user.
    FollowNextRing();
    emit invalidTimeEntered();
}

void AlarmClock::ClearEntry() { emit entryCleared(); }

void AlarmClock::SetAlertUpperText(const std::string& text) {
    emit alertUpperTextChanged(FromSystemText(text));
}

void AlarmClock::SetAlertLowerText(const std::string& text) {
    if (inTick_) {
        ringLowerText_ = FromSystemText(text);
        return;
    }
    emit alertLowerTextChanged(FromSystemText(text));
}

void AlarmClock::ShowAlert() {
    // An entry whose message was open when the program ended stops here.
    if (stopped_) return;
    emit alertRequested();
}

}  // namespace brisvane
