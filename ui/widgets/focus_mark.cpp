// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/focus_mark.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace brisvane::ui {

void FocusMark::FocusIn(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    shown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason;
    control_.update();
}

void FocusMark::FocusOut() {
    shown_ = false;
    control_.update();
}

void FocusMark::KeyPressed() {
    if (shown_ || !control_.hasFocus()) return;
    shown_ = true;
    control_.update();
}

void FocusMark::Paint(const QColor& colour, int inset) const {
    if (!shown_ || !control_.hasFocus()) return;
    QPainter painter(&control_);
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(control_.rect().adjusted(inset, inset, -1 - inset, -1 - inset));
}

}  // namespace brisvane::ui
