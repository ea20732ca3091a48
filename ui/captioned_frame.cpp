/*
 * Paints a group box entirely by hand. The constructor sets the font, title and geometry, and
 * paintEvent measures them afresh on each repaint, so a changed title or font moves the border and
 * the caption gap with it.
 */
#include "ui/captioned_frame.h"

#include <QApplication>
#include <QPainter>

namespace brisvane::ui {
namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

CaptionedFrame::CaptionedFrame(const QString& objectName, const QString& caption, const QFont& font,
                               const QRect& geometry, QWidget* form)
    : QGroupBox(caption, form) {
    setObjectName(objectName);
    setFont(font);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionedFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QPalette system = QApplication::palette();

    // The border runs through the middle of the caption's line.
    const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
    // drawRect reaches one pixel past the rectangle's width, so in a frame 100 wide the dark line
    // ends at x 98 and the light one at 99, the last column.
    painter.setPen(system.color(QPalette::Dark));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(system.color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));

    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());
    // Filled after the border is drawn, to cut the gap for the caption.
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace brisvane::ui
