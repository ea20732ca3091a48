// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include <QThread>

namespace brisvane::desktop {

// Windows keeps its platform beep: there is no sound thread and no fallback.
class AlarmSound::Player {};

AlarmSound::~AlarmSound() = default;

void AlarmSound::Play() { BeepInstead(); }

void AlarmSound::CancelSound() {}

}  // namespace brisvane::desktop
