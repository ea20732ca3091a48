// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/display_label.h"

#include "ui/widgets/accessibility.h"

namespace brisvane::ui {

DisplayLabel::DisplayLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessibility();
    setFocusPolicy(Qt::TabFocus);
}

void DisplayLabel::SetValue(const QString& text) {
    setText(text);
    // Working out the size lays the new text out in the document.
    static_cast<void>(sizeHint());
}

void DisplayLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // Inside the border, in the value's colour.
    mark_.Paint(palette().color(QPalette::WindowText), 2);
}

}  // namespace brisvane::ui
