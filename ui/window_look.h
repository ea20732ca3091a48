#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <initializer_list>

class QFrame;
class QWidget;

namespace brisvane::ui {

// The looks every window of the program shares.

inline constexpr QColor kBlack{0, 0, 0};
inline constexpr QColor kWhite{255, 255, 255};
inline constexpr QColor kBlue{0, 0, 255};
inline constexpr QColor kRed{255, 0, 0};

// The icon every window carries.
inline constexpr char16_t kIconPath[] = u":/pictures/icon.png";

// "MS Sans Serif" where the system has it. Elsewhere Liberation Sans, the
// metric twin of Arial that the set-up installs: a fixed fallback keeps the
// small captions the same width on every machine.
QFont SansSerifFont(double points, bool bold);

// "Arial"; fontconfig resolves it to Liberation Sans where Arial is missing.
QFont ArialFont(double points, bool bold, bool italic = false);

// Caption, icon and black background of a top-level window.
void SetUpWindow(QWidget& window, const QString& caption);

// Text colour and background; an opaque widget paints its background, a
// transparent one lets its parent show through.
void SetColours(QWidget& widget, const QColor& text, const QColor& background, bool opaque);

// A one-pixel line around the frame, drawn in its text colour.
void SetSingleBorder(QFrame& frame);

// Places the window's client area at the centre of its screen.
void CentreOnScreen(QWidget& window);

// Stacks siblings so the first lies on top of all the others and the last at
// the bottom, as the window tables list them.
void StackTopMostFirst(std::initializer_list<QWidget*> topMostFirst);

}  // namespace brisvane::ui
