// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"

#include <QDateTime>

namespace brisvane {

// The moment the armed alarm's next occurrence comes, on the wall clock; the
// ring follows on the first tick after it. An invalid QDateTime when no
// alarm is armed. The moment is the first at which the local clock reaches
// the alarm's time on that day: where the clock skips that time (the night
// summer time begins) it is the skip itself, and where the clock shows it
// twice (the night summer time ends) it is the first of the two.
QDateTime NextRingMoment(const AlarmState& state);

}  // namespace brisvane
