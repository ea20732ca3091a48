// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/readable_line_edit.h"

#include "ui/widgets/accessibility.h"

#include <QFontMetrics>

namespace brisvane::ui {

ReadableLineEdit::ReadableLineEdit(QWidget* parent) : QLineEdit(parent) { InstallAccessibility(); }

QRect ReadableLineEdit::CharacterRect(int offset) const {
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size()) return {};
    // Measured from the cursor, which Qt places with the scrolling and the
    // margins taken into account.
    const QFontMetrics metrics(font());
    const int cursorX = cursorRect().center().x();
    const int left = cursorX + metrics.horizontalAdvance(shown.left(offset)) -
                     metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    const int top = (height() - metrics.height()) / 2;
    return {left, top, width, metrics.height()};
}

}  // namespace brisvane::ui
