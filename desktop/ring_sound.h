// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace brisvane::desktop {

// The sound of a ring, as the ring starts and stops it: the desktop's alarm
// sound (alarm_sound.h), or a test's.
class RingSound {
public:
    virtual ~RingSound() = default;
    // Starts the sound once and returns at once.
    virtual void Play() = 0;
    // From now on the ring's sound starts again each time it ends, for a
    // while (when no player took the ring over).
    virtual void RepeatUntilAnswered() = 0;
    // The ring is answered: the sound stops, and does not start again.
    virtual void Stop() = 0;
};

}  // namespace brisvane::desktop
