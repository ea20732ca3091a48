// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/session_end.h"

namespace brisvane::platform {

void SessionEnd::End() {
    // A hang-up and a terminate can come one after the other.
    if (ended_) return;
    ended_ = true;
    emit ending();
}

}  // namespace brisvane::platform
