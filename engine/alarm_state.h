// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/time_of_day.h"

#include <optional>
#include <set>
#include <string>

namespace brisvane {

// Everything the alarm clock knows while it runs. Texts are in the system's
// 8-bit encoding, as they are stored and handed to the player.
struct AlarmState {
    std::optional<TimeOfDay> AlarmTime;  // unset: no alarm armed
    // The day of the alarm's latest occurrence that needs no ring (set with
    // AlarmTime), and whether it rang. One that did not ring had passed
    // already when the alarm was armed or the date was set back; the tick
    // (alarm_tick.h) makes it due again if the clock goes back before it.
    std::optional<DayNumber> RungDay;
    bool RangOnRungDay = false;
    // The days whose occurrence of this alarm time rang in this run: none of
    // them rings again, whatever the clock does later. One a day, so a year's
    // run keeps a few kilobytes.
    std::set<DayNumber> RangDays;
    std::string AlarmText;   // what the alarm display shows
    std::string ClockText;   // what the clock display shows
    std::string SongPath;    // parameter handed to the player
    std::string PlayerFile;  // player's bare file name
    std::string PlayerDir;   // player's directory, with a trailing separator
};

// The only way the engine acts on the screen or starts the player. The main
// window answers the first six and the ring's; the alert window the three
// alert texts and its showing.
class AlarmOutlets {
public:
    virtual ~AlarmOutlets() = default;

    virtual void ShowClockText(const std::string& text) = 0;
    virtual void ShowAlarmText(const std::string& text) = 0;
    virtual void SoundBeep() = 0;
    virtual void LaunchPlayer() = 0;
    // Returns once the user has closed the message.
    virtual void ShowInvalidTimeMessage() = 0;
    virtual void ClearEntry() = 0;

    // These create the alert window, hidden, when it does not exist yet.
    virtual void SetAlertUpperText(const std::string& text) = 0;
    virtual void SetAlertLowerText(const std::string& text) = 0;
    virtual void ShowAlert() = 0;
    // The alarm rings: the alert window comes up in front, created if needed,
    // and the person is called to it wherever they are working.
    virtual void ShowRingingAlert() = 0;
};

}  // namespace brisvane
