// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

namespace brisvane::ui {

// A line edit whose text a screen reader reads whole. Qt 6.4 tells a reader
// that the text's attributes (font, colour, language) run over no
// characters at all; a reader that splits the text by those runs before
// speaking it then drops the last character ("6:3" for 6:30). Here the
// attributes run over the whole text, which has one look throughout;
// everything else reads as Qt's own line edit does.
class ReadableLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ReadableLineEdit(QWidget* parent);

    // Where the character at `offset` is drawn, in the edit's own coordinates;
    // empty outside the text. For a reader's review of the text.
    QRect CharacterRect(int offset) const;
};

}  // namespace brisvane::ui
