// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/time_of_day.h"

namespace brisvane::platform {

// The local wall clock, right across daylight-saving changes.
class LocalClock : public Clock {
public:
    LocalTime Now() const override;
};

}  // namespace brisvane::platform
