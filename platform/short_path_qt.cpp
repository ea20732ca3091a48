// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/short_path.h"

#include "platform/system_text.h"

#include <QFileInfo>

namespace brisvane::platform {

std::string ShortPathOf(const std::string& path) {
    return ToSystemText(QFileInfo(FromSystemText(path)).canonicalFilePath());
}

}  // namespace brisvane::platform
