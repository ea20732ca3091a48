/*
 * Turns layout values into placed, coloured widgets. The point and rectangle helpers convert twips
 * to pixels, and the Add functions take the resulting pixel positions and return labels parented
 * to the form. SetUpForm gives the window a palette that its children inherit, so a control that
 * should keep the system's look needs UseSystemColours.
 */
#include "ui/form_look.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace brisvane::ui {
namespace {

const QString kStandIn = QStringLiteral("Liberation Sans");

QFont FontOf(const QString& family, qreal points, bool bold, bool italic) {
    // Qt tries the families in order, so the second is used only when the first is missing.
    QFont font(QStringList{family, kStandIn});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

QPoint TwipsPoint(int left, int top) { return {Pixels(left), Pixels(top)}; }

// Each value is cut down to whole pixels on its own: left 100 and width 100 both give 6, so the
// right edge falls at 12, although 200 twips alone give 13.
QRect TwipsRect(int left, int top, int width, int height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

QFont SmallSansFont(bool bold) {
    return FontOf(QStringLiteral("MS Sans Serif"), 8.25, bold, false);
}

QFont ArialFont(qreal points, bool bold, bool italic) {
    return FontOf(QStringLiteral("Arial"), points, bold, italic);
}

void SetUpForm(QWidget& form, const QString& objectName, const QString& caption,
               const QSize& clientSize) {
    form.setObjectName(objectName);
    form.setWindowTitle(caption);
    form.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    SetColours(form, Qt::white, Qt::black);
    form.resize(clientSize);
}

// Uses the window's present size, so it must be resized first. The available geometry leaves out
// areas such as the taskbar.
void CentreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QApplication::primaryScreen();
    if (screen == nullptr) return;
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
}

void SetColours(QWidget& widget, const QColor& text, const QColor& background) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget.setPalette(palette);
    // Without this a child widget would let its parent's background show through instead of
    // painting its own.
    widget.setAutoFillBackground(true);
}

void UseSystemColours(QWidget& widget) {
    // Setting each colour again marks it as the control's own, so the window's
    // black background and white text do not reach the control.
    QPalette system = QApplication::palette(&widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            // NoRole lies within the counted range but names no colour, so it is passed over.
            if (colourRole == QPalette::NoRole) continue;
            system.setBrush(colourGroup, colourRole, system.brush(colourGroup, colourRole));
        }
    }
    widget.setPalette(system);
}

void SetSingleBorder(QLabel& label) {
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setLineWidth(1);
}

QLabel* AddLabel(QWidget* form, const QString& objectName, const QString& text, const QFont& font,
                 const QRect& geometry) {
    auto* label = new QLabel(text, form);
    label->setObjectName(objectName);
    // Keeps Qt from reading markup in the text, which is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

QLabel* AddPicture(QWidget* form, const QString& objectName, const QString& picturePath,
                   const QString& reads, const QPoint& position) {
    auto* picture = new QLabel(form);
    picture->setObjectName(objectName);
    // An image that cannot be loaded gives a null pixmap of size 0 by 0, and so an empty label.
    const QPixmap image(picturePath);
    picture->setPixmap(image);
    picture->setGeometry(QRect(position, image.size()));
    picture->setAccessibleName(reads);
    return picture;
}

}  // namespace brisvane::ui
