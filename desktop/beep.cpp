// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/beep.h"

#include <QApplication>

namespace brisvane::desktop {

void DefaultBeep() { QApplication::beep(); }

}  // namespace brisvane::desktop
