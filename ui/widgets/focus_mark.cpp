// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/focus_mark.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace brisvane::ui {

// Watches the control's events and keeps one flag that Paint reads; whenever the flag changes, the
// control is asked to repaint.
FocusMark::FocusMark(QWidget& control) : control_(control) { control.installEventFilter(this); }

bool FocusMark::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            shown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason;
            control_.update();
            break;
        }
        case QEvent::FocusOut:
            shown_ = false;
            control_.update();
            break;
        case QEvent::KeyPress:
            // After a click the mark is hidden, so the first key brings it out; later keys ask for
            // no repaint.
            if (!shown_ && control_.hasFocus()) {
                shown_ = true;
                control_.update();
            }
            break;
        default:
            break;
    }
    // False lets the event go on to the control.
    return false;
}

void FocusMark::Paint(const QColor& colour, int inset) const {
    if (!shown_ || !control_.hasFocus()) return;
    QPainter painter(&control_);
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the rectangle's size, hence the extra -1: at width 100
    // and inset 2 it runs from x = 2 to 97.
    painter.drawRect(control_.rect().adjusted(inset, inset, -1 - inset, -1 - inset));
}

}  // namespace brisvane::ui
