// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace brisvane::desktop {

QString SingleInstance::UserSocketName(const QString& applicationId) {
    // The runtime folder is the user's alone; the temporary folder is shared,
    // so the name there carries the user's id.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(applicationId + QStringLiteral(".instance"));
    }
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1-%2.instance").arg(applicationId).arg(getuid()));
}

// X11 and Wayland leave the foreground to the window manager, which the
// running program asks itself.
void SingleInstance::LendForeground() {}

}  // namespace brisvane::desktop
