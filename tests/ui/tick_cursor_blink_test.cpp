// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry's cursor blinks on the tick's wake-ups: on from each second's
// tick, off from the half second, and the half-second wake-up only while the
// entry has the focus.

#include "ui/widgets/tick_cursor_blink.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

namespace brisvane::testing {
namespace {

class TickCursorBlinkTest : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        entry = Find<QLineEdit>("Text1");
        ASSERT_EQ(QApplication::focusWidget(), entry);
        off = Find<QTimer>("CursorOffTimer");
        ASSERT_NE(off, nullptr);
    }

    bool CursorShown() const {
        return entry->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, entry) > 0;
    }
    void TickAt(int second, int millisecond) {
        clock.Set(At(6, 0, second));
        clock.SetMillisecond(millisecond);
        FireTimer();
    }
    void FireOff() const { ASSERT_TRUE(QMetaObject::invokeMethod(off, "timeout")); }

    QLineEdit* entry = nullptr;
    QTimer* off = nullptr;
};

TEST_F(TickCursorBlinkTest, OnFromTheTickOffFromTheHalfSecond) {
    // Qt's own blink, with a timer of its own, is stopped.
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);

    TickAt(1, 1);
    EXPECT_TRUE(CursorShown());
    ASSERT_TRUE(off->isActive());
    EXPECT_EQ(off->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(off->interval(), 499);  // until 06:00:01.500

    clock.SetMillisecond(501);
    FireOff();
    EXPECT_FALSE(CursorShown());

    // A tick that came late, past the half, leaves it off.
    TickAt(2, 640);
    EXPECT_FALSE(CursorShown());
    EXPECT_FALSE(off->isActive());

    TickAt(3, 2);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(off->interval(), 498);
}

TEST_F(TickCursorBlinkTest, WithoutTheFocusTheTickWakesOnlyOnceASecond) {
    Find<QWidget>("Option1")->setFocus();
    ASSERT_NE(QApplication::focusWidget(), entry);

    TickAt(1, 1);
    EXPECT_FALSE(off->isActive());
}

// Input at 06:00:01.300 holds the cursor on at 06:00:01.501; at 06:00:02.501
// it blinks off again.
TEST_F(TickCursorBlinkTest, TypingHoldsTheCursorOn) {
    TickAt(1, 1);
    clock.SetMillisecond(300);
    QTest::keyClick(entry, Qt::Key_6);
    clock.SetMillisecond(501);
    FireOff();
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(entry->text(), QStringLiteral("6"));

    TickAt(2, 1);
    clock.SetMillisecond(501);
    FireOff();
    EXPECT_FALSE(CursorShown());
}

// A click in the entry shows the cursor at once, in the off half too.
TEST_F(TickCursorBlinkTest, AClickShowsTheCursor) {
    TickAt(1, 1);
    clock.SetMillisecond(501);
    FireOff();
    ASSERT_FALSE(CursorShown());
    clock.SetMillisecond(700);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_TRUE(CursorShown());
    clock.SetMillisecond(800);
    FireOff();
    EXPECT_TRUE(CursorShown()) << "not hidden under the user's hands";
}

// A desktop that blinks at another rate, or not at all, keeps Qt's blink:
// the entry's style and Qt's flash time are left alone.
TEST_F(TickCursorBlinkTest, AnotherBlinkRateIsLeftToQt) {
    for (const int flashTime : {0, 500, 1200, 999, 1001}) {
        SCOPED_TRACE(flashTime);
        QLineEdit other;
        QStyle* style = other.style();
        const ui::TickCursorBlink blink(other, clock, flashTime);
        EXPECT_FALSE(blink.FollowsTheTick());
        EXPECT_EQ(other.style(), style);
        EXPECT_EQ(other.findChild<QTimer*>(QStringLiteral("CursorOffTimer")), nullptr);
    }
    QLineEdit followed;
    EXPECT_TRUE(ui::TickCursorBlink(followed, clock, 1000).FollowsTheTick());
}

}  // namespace
}  // namespace brisvane::testing
