// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/window_look.h"

#include "ui/widgets/accessibility.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace brisvane::ui {
namespace {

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
    // Where it is missing, the style hint lets the system pick its own sans-serif.
    return FontOf({QStringLiteral("MS Sans Serif")}, points, bold, false);
}

QFont ArialFont(double points, bool bold, bool italic) {
    return FontOf({QStringLiteral("Arial")}, points, bold, italic);
}

void SetUpWindow(QWidget& window, const QString& objectName, const QString& caption,
                 const QSize& clientSize) {
    InstallAccessibility();
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    window.setWindowIcon(QIcon(QString::fromUtf16(kIconPath)));
    SetColours(window, kWhite, kBlack, true);
    window.resize(clientSize);
}

void SetColours(QWidget& widget, const QColor& text, const QColor& background, bool opaque) {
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

void UseSystemColours(QWidget& widget) {
    // Setting each colour again marks it as the control's own, so the
    // window's colours are not passed down to it.
    QPalette system = QApplication::palette(&widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            if (colourRole == QPalette::NoRole) continue;
            system.setBrush(colourGroup, colourRole, system.brush(colourGroup, colourRole));
        }
    }
    widget.setPalette(system);
}

void SetSingleBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(1);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The frame counts once the system has given the window one (when it is
    // shown); before that the client area alone is centred.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    QRect placed(QPoint(), window.size() + frame);
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

void StackTopMostFirst(std::initializer_list<QWidget*> topMostFirst) {
    // raise() puts a widget above its siblings: raising from the bottom up
    // leaves the first one on top.
    for (auto it = std::rbegin(topMostFirst); it != std::rend(topMostFirst); ++it) (*it)->raise();
}

QLabel* AddLabel(QWidget* parent, const QString& objectName, const QRect& geometry,
                 const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(font);
    return label;
}

void ShowPicture(QLabel& label, const QString& picturePath, const QString& reads) {
    // On a screen scaled by more than one, QIcon finds the picture's "@2x" twin and hands out
    // the pixels drawn for the label's scale; the label keeps the picture's own size.
    const QSize size = QImageReader(picturePath).size();
    label.setPixmap(QIcon(picturePath).pixmap(size, label.devicePixelRatioF()));
    label.setFixedSize(size);
    label.setAccessibleName(reads);
}

QLabel* AddPicture(QWidget* parent, const QString& objectName, const QPoint& position,
                   const QString& picturePath, const QString& reads) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    ShowPicture(*picture, picturePath, reads);
    picture->move(position);
    return picture;
}

}  // namespace brisvane::ui
