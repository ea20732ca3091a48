// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <initializer_list>

class QFrame;
class QLabel;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace brisvane::ui {

// The looks every window of the program shares.

inline constexpr QColor kBlack{0, 0, 0};
inline constexpr QColor kWhite{255, 255, 255};
inline constexpr QColor kBlue{0, 0, 255};
inline constexpr QColor kRed{255, 0, 0};

// The icon every window carries.
inline constexpr char16_t kIconPath[] = u":/pictures/icon.png";

// "MS Sans Serif" where the system has it, elsewhere the system's sans-serif.
QFont SansSerifFont(double points, bool bold);

// "Arial"; fontconfig resolves it to Liberation Sans where Arial is missing.
QFont ArialFont(double points, bool bold, bool italic = false);

// Name, caption, icon, black background and client size of a window other
// than the main one.
void SetUpWindow(QWidget& window, const QString& objectName, const QString& caption,
                 const QSize& clientSize);

// Text colour and background; an opaque widget paints its background, a
// transparent one lets its parent show through.
void SetColours(QWidget& widget, const QColor& text, const QColor& background, bool opaque);

// The system's own colours, for a control on a window that has set others:
// the window's black background and white text do not reach it.
void UseSystemColours(QWidget& widget);

// A one-pixel line around the frame, drawn in its text colour.
void SetSingleBorder(QFrame& frame);

// Places the window at the centre of its screen: with its frame once it has
// been shown, its client area before.
void CentreOnScreen(QWidget& window);

// Stacks siblings so the first lies on top of all the others and the last at
// the bottom, as the window tables list them.
void StackTopMostFirst(std::initializer_list<QWidget*> topMostFirst);

// A plain-text label with its name, place, text and font; its colours are
// the parent's until set.
QLabel* AddLabel(QWidget* parent, const QString& objectName, const QRect& geometry,
                 const QString& text, const QFont& font);

// Makes the label show a picture at its exact size, with the pixels of its
// "@2x" twin on a screen scaled by more than one; its accessible name is the
// picture's words, so a screen reader can tell what it shows.
void ShowPicture(QLabel& label, const QString& picturePath, const QString& reads);

// A picture that does nothing when clicked.
QLabel* AddPicture(QWidget* parent, const QString& objectName, const QPoint& position,
                   const QString& picturePath, const QString& reads);

}  // namespace brisvane::ui
