// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QFontInfo>
#include <QString>

namespace brisvane::testing {

// The family the system picks for plain sans-serif text: what "MS Sans
// Serif" comes out as where that font is missing.
inline QString SystemSansSerifFamily() {
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    return QFontInfo(font).family();
}

// Arial's metric twin, which the set-up installs.
inline const QString kArialStandIn = QStringLiteral("Liberation Sans");

}  // namespace brisvane::testing
