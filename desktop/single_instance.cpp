// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

namespace brisvane::desktop {

void SingleInstance::Take(const QByteArray& request) {
    const qsizetype end = request.indexOf('\n');
    const QByteArray line = end < 0 ? request : request.left(end);
    if (line.isEmpty() || line == "raise") {
        emit raiseRequested();
    } else if (line == "quit") {
        emit quitRequested();
    }
    // Another request is one this program does not know: a later version's.
}

}  // namespace brisvane::desktop
