// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/widgets/focus_mark.h"

#include <QAbstractButton>
#include <QIcon>

namespace brisvane::ui {

// A plain picture that acts as a button, exactly the size of its picture:
// a left press and release that both fall on it, or Space, Enter or Return
// once Tab has reached it. Its focus mark shows a keyboard user where the
// focus is. A screen reader sees a push button named by its word, whose
// Press action does what a click does.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    PictureButton(const QString& objectName, const QString& picturePath, const QString& word,
                  QWidget* parent);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // On a screen scaled by more than one, the icon paints the picture's
    // "@2x" twin, drawn for that scale.
    QIcon picture_;
    QSize size_;
    FocusMark mark_{*this};
};

}  // namespace brisvane::ui
