// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/tick_cursor_blink.h"

#include "engine/tick_pace.h"
#include "engine/time_of_day.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleHints>
#include <QTimer>

namespace brisvane::ui {

// The application's style, with the text cursor's width zero while hidden:
// the entry reads the width each time it paints.
class CursorWidthStyle : public QProxyStyle {
public:
    bool shown = true;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth && !shown) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

namespace {

// The blink the tick can keep: on for half a second, off for half a second.
constexpr int kFollowedFlashMilliseconds = 2 * kHalfSecondMilliseconds;

long long Milliseconds(const LocalTime& t) {
    return (static_cast<long long>(t.day) * kSecondsPerDay + t.time) * 1000 + t.millisecond;
}

}  // namespace

int TickCursorBlink::DesktopFlashTime() {
    static const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    return desktopFlashTime;
}

TickCursorBlink::TickCursorBlink(QLineEdit& entry, const Clock& clock, int desktopFlashTime)
    : QObject(&entry), entry_(entry), clock_(clock) {
    if (desktopFlashTime != kFollowedFlashMilliseconds) return;
    // A flash time of 0 stops Qt's blink and leaves its cursor drawn; this
    // class hides it in the off halves.
    QApplication::setCursorFlashTime(0);
    style_ = new CursorWidthStyle;
    style_->setParent(this);
    entry_.setStyle(style_);
    entry_.installEventFilter(this);

    half_ = new QTimer(this);
    half_->setObjectName(QStringLiteral("CursorOffTimer"));
    half_->setSingleShot(true);
    half_->setTimerType(Qt::PreciseTimer);
    connect(half_, &QTimer::timeout, this, [this] {
        // Just typed: the cursor stays until the next tick.
        if (!inputAt_ || Milliseconds(clock_.Now()) - *inputAt_ >= kHalfSecondMilliseconds) {
            Show(false);
        }
    });
}

void TickCursorBlink::OnTick() {
    if (!style_) return;
    Show(true);
    HideAtTheHalfSecond();
}

void TickCursorBlink::HideAtTheHalfSecond() {
    if (!entry_.hasFocus()) return;
    const int wait = MillisecondsToHalfSecond(clock_.Now().millisecond);
    if (wait > 0) {
        half_->start(wait);
    } else {
        half_->stop();
        Show(false);
    }
}

void TickCursorBlink::Show(bool shown) {
    if (style_->shown == shown) return;
    style_->shown = shown;
    entry_.update();
}

bool TickCursorBlink::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
            // As Qt's blink does: the cursor shows at once and is not hidden
            // under the user's hands.
            inputAt_ = Milliseconds(clock_.Now());
            Show(true);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brisvane::ui
