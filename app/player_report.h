// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"
#include "engine/player_launch.h"

#include <QString>

namespace brisvane::app {

// The report of a ring whose player did not start: which program, from
// where, and why; or of one that started it without the song. Empty when
// there is nothing to report.
QString PlayerNotStartedText(const AlarmState& state, const PlayerStart& start);

}  // namespace brisvane::app
