// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace brisvane::ui {

// The dotted mark a control that Tab reaches draws around itself while it
// has the focus. As on Windows, it shows only for a keyboard user: once Tab
// (or a shortcut) brought the focus, or a key was pressed on the control. A
// control that got the focus by a click or by its window's opening looks
// exactly as it does without the focus. It follows the control's focus and
// keys itself; the control calls Paint.
class FocusMark : public QObject {
public:
    explicit FocusMark(QWidget& control);

    // Draws the mark, when it shows, just inside the control's edge `inset`
    // pixels in; called at the end of the control's paint handler.
    void Paint(const QColor& colour, int inset = 0) const;

protected:
    // Sees the control's focus and key events before the control does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& control_;
    bool shown_ = false;
};

}  // namespace brisvane::ui
