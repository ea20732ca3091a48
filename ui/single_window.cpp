// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/single_window.h"

#include <QEvent>

namespace brisvane::ui {

ClosingWatch::ClosingWatch(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

bool ClosingWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || closing_) return false;
    // The window's own handler decides whether it closes: it runs here, so
    // its answer is known. The event then counts as delivered, and the close
    // goes on or stops as the handler said.
    watched->event(event);
    closing_ = event->isAccepted();
    return true;
}

}  // namespace brisvane::ui
