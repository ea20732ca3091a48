#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace brisvane::ui {

// Window layouts are given in twips, 15 to a pixel.
constexpr int Pixels(int twips) { return twips / 15; }
QPoint TwipsPoint(int left, int top);
QRect TwipsRect(int left, int top, int width, int height);

// "MS Sans Serif" 8.25 point. Where it is missing (everywhere but old Windows)
// Liberation Sans stands in, which every installation of the program has, so
// the layout comes out the same on every machine.
QFont SmallSansFont(bool bold);
// "Arial", or its metric twin Liberation Sans where it is missing.
QFont ArialFont(qreal points, bool bold, bool italic);

// Names the window and gives it its caption, the program's icon, the black
// background and its client size.
void SetUpForm(QWidget& form, const QString& objectName, const QString& caption,
               const QSize& clientSize);
void CentreOnScreen(QWidget& window);

// Text and background colours of a control, painted by the control itself.
void SetColours(QWidget& widget, const QColor& text, const QColor& background);
// The system's colours for a control that sits on a window with its own.
void UseSystemColours(QWidget& widget);
// The single border of a classic label: one sunken line.
void SetSingleBorder(QLabel& label);

// A label with its text, font and place.
QLabel* AddLabel(QWidget* form, const QString& objectName, const QString& text, const QFont& font,
                 const QRect& geometry);
// A picture that does nothing when clicked, exactly the size of its image. Its
// accessible name is what it reads.
QLabel* AddPicture(QWidget* form, const QString& objectName, const QString& picturePath,
                   const QString& reads, const QPoint& position);

}  // namespace brisvane::ui
