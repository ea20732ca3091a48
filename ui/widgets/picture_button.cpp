// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/picture_button.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>

namespace brisvane::ui {

PictureButton::PictureButton(const QString& objectName, const QString& picturePath,
                             const QString& word, QWidget* parent)
    : QAbstractButton(parent), picture_(picturePath), size_(QImageReader(picturePath).size()) {
    setObjectName(objectName);
    setAccessibleName(word);
    setFixedSize(size_);
    // Tab only: a click gives no focus, so a mouse user never sees the mark.
    setFocusPolicy(Qt::TabFocus);
}

QSize PictureButton::sizeHint() const { return size_; }

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool acts = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (acts && (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        // Ctrl+Space and the like are no click.
        event->ignore();
        return;
    }
    if (key == Qt::Key_Space || !acts) {
        // Space is the button's own: pressed down, it clicks on its release.
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // Enter and Return click at once, once for a key held down.
    event->accept();
    if (!event->isAutoRepeat()) click();
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    {
        QPainter painter(this);
        picture_.paint(&painter, rect());
    }
    mark_.Paint(palette().color(QPalette::WindowText));
}

}  // namespace brisvane::ui
