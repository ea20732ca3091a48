/*
 * Gives windows and widgets their common fonts, colours, borders, position and stacking. Both
 * public font functions build on FontOf, and SetUpWindow colours a window through SetColours.
 * Nothing is kept between calls, and no function takes ownership of a widget. SetUpWindow leaves
 * size and position alone, so a window needs its size before CentreOnScreen reads it.
 */
#include "ui/window_look.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace brisvane::ui {
namespace {

// Families are tried in order; the style hint steers the substitute when none is installed.
QFont FontOf(const QStringList& families, double points, bool bold, bool italic) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

QFont SansSerifFont(double points, bool bold) {
    return FontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, points,
                  bold, false);
}

QFont ArialFont(double points, bool bold, bool italic) {
    return FontOf({QStringLiteral("Arial")}, points, bold, italic);
}

void SetUpWindow(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
    window.setWindowIcon(QIcon(QString::fromUtf16(kIconPath)));
    SetColours(window, kWhite, kBlack, true);
}

void SetColours(QWidget& widget, const QColor& text, const QColor& background, bool opaque) {
    // Starting from the widget's own palette keeps the colours of its other roles.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget.setPalette(palette);
    // Buttons paint in their own roles by default; every control here uses
    // the window's two.
    widget.setForegroundRole(QPalette::WindowText);
    widget.setBackgroundRole(QPalette::Window);
    widget.setAutoFillBackground(opaque);
}

void SetSingleBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(1);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // An 800 by 600 window on an available area of 1920 by 1040 at the origin gets centre (959,
    // 519) and top left corner (560, 220).
    QRect placed(QPoint(), window.size());
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

void StackTopMostFirst(std::initializer_list<QWidget*> topMostFirst) {
    // raise() puts a widget above its siblings: raising from the bottom up
    // leaves the first one on top.
    for (auto it = std::rbegin(topMostFirst); it != std::rend(topMostFirst); ++it) (*it)->raise();
}

}  // namespace brisvane::ui
