// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"
#include "engine/time_of_day.h"

#include <string>

namespace brisvane {

// Arms the alarm from the entry box text and the AM/PM choice, then brings up
// the alert window. An entry that does not parse disarms the alarm and shows
// the invalid-time message first.
void ArmAlarm(AlarmState& state, AlarmOutlets& outlets, const TimeServices& time,
              const std::string& entryText, bool amSelected);

}  // namespace brisvane
