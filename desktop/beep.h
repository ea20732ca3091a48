// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace brisvane::desktop {

// The platform's default beep, once.
void DefaultBeep();

}  // namespace brisvane::desktop
