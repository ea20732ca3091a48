// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/captioned_frame.h"

#include <QPainter>

namespace brisvane::ui {
namespace {

// The two lines of an etched border: shadow, then highlight one pixel inside.
constexpr QColor kShadow{128, 128, 128};
constexpr QColor kHighlight{255, 255, 255};
constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

CaptionedFrame::CaptionedFrame(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionedFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The top line runs at half the font height, so the caption straddles it. A one-pixel pen
    // makes drawRect cover one pixel more than the width: in a frame 100 wide, the shadow spans x
    // 0 to 98 and the highlight 1 to 99, the last column.
    const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(kShadow);
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(kHighlight);
    painter.drawRect(border.adjusted(1, 1, 0, 0));

    if (title().isEmpty()) return;
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());
    // Covers both border lines behind the caption with the window colour, leaving a gap for the
    // text, so it must come after the border and before the text.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace brisvane::ui
