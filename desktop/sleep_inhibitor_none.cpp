// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include <utility>

namespace brisvane::desktop {

// Windows: nothing is held.
class SystemSleepInhibitor::Lock {};

SystemSleepInhibitor::SystemSleepInhibitor(QString /*who*/, What /*what*/, QString /*busAddress*/,
                                           Report /*report*/,
                                           std::chrono::milliseconds /*busRetry*/) {}

SystemSleepInhibitor::~SystemSleepInhibitor() = default;

void SystemSleepInhibitor::Hold(const QString& /*why*/) {}

void SystemSleepInhibitor::Release() {}

}  // namespace brisvane::desktop
