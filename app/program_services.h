// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_services.h"

namespace brisvane::desktop {
class RingNotice;
class SleepInhibitor;
class WakeTimer;
}  // namespace brisvane::desktop

namespace brisvane::app {

// The sound of a ring.
class RingSound {
public:
    virtual ~RingSound() = default;
    // Starts the sound and returns at once.
    virtual void Play() = 0;
    // From now on the ring's sound starts again each time it ends, for a
    // while (when no player took the ring over).
    virtual void RepeatUntilAnswered() = 0;
    // The ring is answered: the sound stops, and does not start again.
    virtual void Stop() = 0;
};

// What the program needs from outside, each an interface: the windows' own
// services, and those that follow the alarm. The program's entry passes the
// real ones; tests pass fakes.
struct ProgramServices {
    ui::WindowServices windows;
    // Held while an alarm is armed, so the machine stays awake for it.
    desktop::SleepInhibitor* sleepLock = nullptr;
    // Held from a ring until it is answered, so a machine woken for the ring
    // with its lid closed does not go back to sleep.
    desktop::SleepInhibitor* lidLock = nullptr;
    // Set for the next ring while an alarm is armed.
    desktop::WakeTimer* wakeTimer = nullptr;
    // Tells the desktop of a ring beside the alert window; none where the
    // desktop has no notices.
    desktop::RingNotice* ringNotice = nullptr;
    RingSound* sound = nullptr;
};

}  // namespace brisvane::app
