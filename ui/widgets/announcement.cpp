// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/announcement.h"

#include "ui/widgets/accessibility.h"

namespace brisvane::ui {

Announcement::Announcement(const QString& objectName, QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One pixel, painting nothing: readers skip controls of no size.
    resize(1, 1);
    hide();
}

void Announcement::Announce(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}

void Announcement::Withdraw() { hide(); }

}  // namespace brisvane::ui
