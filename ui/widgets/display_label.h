// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/widgets/focus_mark.h"

#include <QLabel>

namespace brisvane::ui {

// A label that shows a value, such as the time, under a caption of its own:
// a screen reader hears the caption as its name and reads the value as its
// text (see accessibility.h). It looks as a plain label; Tab reaches it, so a
// screen reader user can read it, and nothing in it can be changed.
class DisplayLabel : public QLabel {
    Q_OBJECT

public:
    explicit DisplayLabel(QWidget* parent);

    // Shows a new value with one paint. A label that Tab reaches keeps its
    // text in a document that it otherwise fills while painting, and the
    // filling asks for a second paint of the whole label; here it is filled
    // at once, so its request joins the text's own.
    void SetValue(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FocusMark mark_{*this};
};

}  // namespace brisvane::ui
