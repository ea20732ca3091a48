// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/tick_pace.h"

namespace brisvane {

int MillisecondsToNextTick(int millisecond) {
    // From 0 the wait is 1001, from 999 it is 2, so it stays positive.
    return kTickMilliseconds + kTickLagMilliseconds - millisecond;
}

int MillisecondsToHalfSecond(int millisecond) {
    // 499 gives 2, 500 already gives 0.
    return millisecond < kHalfSecondMilliseconds
               ? kHalfSecondMilliseconds + kTickLagMilliseconds - millisecond
               : 0;
}

}  // namespace brisvane
