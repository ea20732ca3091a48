// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt_platform_choice.h"

#include <QtGlobal>

namespace brisvane::platform {

// Sets Qt's environment variables for the session found and remembers which writes succeeded, so
// that Withdraw undoes those alone.
QtPlatformChoice::QtPlatformChoice([[maybe_unused]] DesktopSession session) {
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsSet(kNoSharedImages)) {
        choseNoSharedImages_ = qputenv(kNoSharedImages, "1");
    }
    // qgetenv returns an empty array for unset and empty alike; this flag tells them apart for
    // Withdraw.
    userHadIt_ = qEnvironmentVariableIsSet(kVariable);
    userValue_ = qgetenv(kVariable);
    // An empty value is no choice: Qt takes its default for it.
    if (!userValue_.isEmpty()) return;
    if (session.x11) {
        chose_ = qputenv(kVariable, kPreferred);
    } else if (session.wayland) {
        chose_ = qputenv(kVariable, kWaylandOnly);
    } else {
        found_ = false;
    }
#endif
}

void QtPlatformChoice::Withdraw() {
    // It was written only where unset, so there is no old value to restore.
    if (choseNoSharedImages_) {
        choseNoSharedImages_ = false;
        qunsetenv(kNoSharedImages);
    }
    if (!chose_) return;
    chose_ = false;
    // A variable the user had set to nothing comes back empty, not unset.
    if (userHadIt_) {
        qputenv(kVariable, userValue_);
    } else {
        qunsetenv(kVariable);
    }
}

#ifdef Q_OS_WIN
DesktopSession FindDesktopSession() { return {}; }
#endif

}  // namespace brisvane::platform
