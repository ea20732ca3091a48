// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt_platform_choice.h"

#include <QtGlobal>

namespace brisvane::platform {

QtPlatformChoice::QtPlatformChoice() {
#ifndef Q_OS_WIN
    userHadIt_ = qEnvironmentVariableIsSet(kVariable);
    userValue_ = qgetenv(kVariable);
    // An empty value is no choice: Qt takes its default for it.
    if (!userValue_.isEmpty()) return;
    chose_ = qputenv(kVariable, kPreferred);
#endif
}

void QtPlatformChoice::Withdraw() {
    if (!chose_) return;
    chose_ = false;
    if (userHadIt_) {
        qputenv(kVariable, userValue_);
    } else {
        qunsetenv(kVariable);
    }
}

}  // namespace brisvane::platform
