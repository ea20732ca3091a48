// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/widgets/focus_mark.h"

#include <QLabel>

namespace brisvane::ui {

// A label that acts on a left click: a left press and release that both fall
// on the label. Tab reaches it, and Space, Enter and Return on it act as a
// click; its focus mark shows a keyboard user where the focus is.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent);
    ClickLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusMark mark_{*this};
    bool pressed_ = false;
};

}  // namespace brisvane::ui
