// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace brisvane::platform {

// Turns a locale's long time format into the clock's: time-zone fields
// removed, seconds added when the format has none (the tick needs different
// texts for different seconds), and no-break spaces made plain so every font
// shows them.
QString ClockPattern(const QString& longFormat);

}  // namespace brisvane::platform
