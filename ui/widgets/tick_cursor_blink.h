// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <optional>

class QLineEdit;
class QTimer;

namespace brisvane {
class Clock;
}

namespace brisvane::ui {

class CursorWidthStyle;

// Blinks the entry box's cursor in step with the clock's tick: shown in the
// first half of each wall-clock second, hidden in the second half. The tick
// turns it on; a precise timer turns it off at the half second, and only while
// the entry has the focus. So a focused window wakes twice a second, the
// tick's wake-up showing the clock and the cursor together.
//
// Hand-written because Qt's own blink cannot share the tick's wake-up: its
// timer is a coarse one that settles on the monotonic clock's half seconds,
// which lie anywhere within the wall clock's second. The take-over applies to
// the usual blink of one second; a desktop that sets another rate (or none)
// keeps Qt's.
class TickCursorBlink : public QObject {
public:
    // `desktopFlashTime` is the desktop's blink, in milliseconds for on and
    // off together, as it was before any take-over; tests pass their own.
    TickCursorBlink(QLineEdit& entry, const Clock& clock,
                    int desktopFlashTime = DesktopFlashTime());

    // The desktop's blink, read once, before the first take-over sets Qt's to 0.
    static int DesktopFlashTime();

    // Whether the entry's cursor follows the tick.
    bool FollowsTheTick() const { return style_ != nullptr; }
    // Run by each tick, as the second turns.
    void OnTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(bool shown);
    void HideAtTheHalfSecond();

    QLineEdit& entry_;
    const Clock& clock_;
    CursorWidthStyle* style_ = nullptr;
    QTimer* half_ = nullptr;
    // Typing holds the cursor on, as Qt's blink does: when the last input
    // came, in milliseconds of the wall clock.
    std::optional<long long> inputAt_;
};

}  // namespace brisvane::ui
