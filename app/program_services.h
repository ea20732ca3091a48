// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_services.h"

#include <utility>

namespace brisvane::desktop {
class RingNotice;
class RingSound;
class SleepInhibitor;
class WakeTimer;
}  // namespace brisvane::desktop

namespace brisvane::app {

// What the program needs from outside, each an interface: the windows' own
// services, and those that follow the alarm. The program's entry passes the
// real ones; tests pass fakes.
// As with the windows' own, all are given at once.
struct ProgramServices {
    ProgramServices(ui::WindowServices windows, desktop::SleepInhibitor& sleepLock,
                    desktop::SleepInhibitor& lidLock, desktop::WakeTimer& wakeTimer,
                    desktop::RingNotice& ringNotice, desktop::RingSound& sound)
        : windows(std::move(windows)),
          sleepLock(&sleepLock),
          lidLock(&lidLock),
          wakeTimer(&wakeTimer),
          ringNotice(&ringNotice),
          sound(&sound) {}

    ui::WindowServices windows;
    // Held while an alarm is armed, so the machine stays awake for it.
    desktop::SleepInhibitor* sleepLock;
    // Held from a ring until it is answered, so a machine woken for the ring
    // with its lid closed does not go back to sleep.
    desktop::SleepInhibitor* lidLock;
    // Set for the next ring while an alarm is armed.
    desktop::WakeTimer* wakeTimer;
    // Tells the desktop of a ring beside the alert window.
    desktop::RingNotice* ringNotice;
    desktop::RingSound* sound;
};

}  // namespace brisvane::app
