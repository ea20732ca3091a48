// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include <windows.h>

namespace brisvane::desktop {

QString SingleInstance::UserSocketName(const QString& applicationId) {
    // Pipe names are the machine's: the user's name keeps each user's apart.
    wchar_t user[256 + 1] = {};
    DWORD size = sizeof user / sizeof user[0];
    const QString name = GetUserNameW(user, &size) ? QString::fromWCharArray(user) : QString();
    return applicationId + QStringLiteral("-") + name;
}

void SingleInstance::LendForeground() {
    // Any process: the running one's id is not known here, and this start
    // ends at once.
    AllowSetForegroundWindow(ASFW_ANY);
}

}  // namespace brisvane::desktop
