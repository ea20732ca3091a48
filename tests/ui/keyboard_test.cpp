// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a keyboard user reaches in the five windows: the Tab chain, the keys
// that act on a picture button, the focus mark that shows only to them, and
// where the windows open.

#include "every_window.h"

#include "engine/alarm_tick.h"
#include "ui/widgets/picture_button.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <map>
#include <vector>

namespace brisvane::testing {
namespace {

QWidget* WindowNamed(const std::vector<QWidget*>& windows, const char* form) {
    for (QWidget* each : windows) {
        if (each->objectName() == QLatin1String(form)) return each;
    }
    ADD_FAILURE() << "no window " << form;
    return nullptr;
}

QWidget* Control(QWidget& window, const char* name) {
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Makes the window the active one, after the activations still queued from
// the windows' opening.
void Activate(QWidget& window) {
    QCoreApplication::processEvents();
    window.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

QString FocusName() {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("(none)");
}

TEST_F(EveryWindowTest, TabRunsTheOwnStopsFirstThenThePictureButtonsAndComesBack) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    const struct {
        const char* form;
        std::vector<const char*> stops;  // from the one that has the focus on opening
    } chains[] = {
        {"Form1", {"Text1", "Option1", "Image2", "Label1", "Label2", "Image1"}},
        {"Form2", {"Image1"}},
        {"Form3", {"Drive1", "Dir1", "File1", "Image2", "Image3"}},
        {"Form4", {"Drive2", "Dir2", "File2", "Image2", "Image3"}},
        {"Form5", {"Label2", "Image2"}},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.form);
        QWidget* owner = WindowNamed(windows, chain.form);
        ASSERT_NE(owner, nullptr);
        Activate(*owner);
        // The locators open with the focus on the drive list; the main
        // window's first focus (the entry box) the main window tests hold.
        if (std::string(chain.form) == "Form3" || std::string(chain.form) == "Form4") {
            EXPECT_EQ(FocusName(), QString::fromLatin1(chain.stops[0])) << "focus on opening";
        }
        Control(*owner, chain.stops[0])->setFocus(Qt::OtherFocusReason);
        QStringList reached{FocusName()};
        for (std::size_t i = 0; i < chain.stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << FocusName();
        }
        QStringList expected;
        for (const char* stop : chain.stops) expected << QString::fromLatin1(stop);
        expected << expected.first();
        EXPECT_EQ(reached, expected);
    }
}

// A keyboard user arms the alarm, leaves the alert, the credits and the
// program, each key on its own button.
TEST_F(EveryWindowTest, SpaceEnterAndReturnOnAPictureButtonActAsAClick) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    QWidget* main = windows[0];
    QWidget* credits = WindowNamed(windows, "Form5");
    WindowNamed(windows, "Form2")->close();
    FlushDeletes();

    Activate(*main);
    QLineEdit* entry = Find<QLineEdit>("Text1");
    entry->clear();
    entry->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(entry, QStringLiteral("7:15"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(*State().AlarmTime, At(6, 30)) << "Enter in the entry box arms nothing";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusName(), QStringLiteral("Image2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(*State().AlarmTime, At(7, 15));
    ASSERT_NE(Alert(), nullptr);
    EXPECT_TRUE(Alert()->isVisible());

    // A key held down clicks once: its repeats do nothing.
    QWidget* setAlarm = Find<QWidget>("Image2");
    entry->setText(QStringLiteral("8:00"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(setAlarm, &repeat);
    EXPECT_EQ(*State().AlarmTime, At(7, 15));

    QWidget* alert = Alert();
    Activate(*alert);
    QTest::keyClick(Control(*alert, "Image1"), Qt::Key_Return);
    EXPECT_EQ(Alert(), nullptr);

    QTest::keyClick(Control(*credits, "Image2"), Qt::Key_Enter, Qt::KeypadModifier);
    FlushDeletes();
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Form5")), nullptr);

    // Another key, or one with a modifier, is no click.
    QTest::keyClick(Find<QWidget>("Image1"), Qt::Key_X);
    QTest::keyClick(Find<QWidget>("Image1"), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    QSignalSpy ended(window, &ui::MainWindow::programEnded);
    QTest::keyClick(Find<QWidget>("Image1"), Qt::Key_Space);
    EXPECT_EQ(ended.size(), 1);
}

QImage Drawn(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The mark shows only once the keyboard brought the focus or was used; a
// mouse user and the window's own first focus see the control unchanged.
TEST_F(MainWindowTest, TheFocusMarkShowsOnlyToAKeyboardUser) {
    Start();
    window->show();
    FireTimer();
    Activate(*window);
    const QImage picture = QPixmap(QStringLiteral(":/pictures/set_alarm.png"))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* name;
        QImage unfocused;  // empty: as first drawn
    } controls[] = {{"Image2", picture}, {"Label1", QImage()}};
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        QWidget* widget = Find<QWidget>(control.name);
        Find<QWidget>("Text1")->setFocus(Qt::OtherFocusReason);
        const QImage plain = control.unfocused.isNull() ? Drawn(*widget) : control.unfocused;
        EXPECT_EQ(Drawn(*widget), plain) << "unfocused, exactly as designed";

        Click(widget);
        EXPECT_NE(QApplication::focusWidget(), widget) << "a click takes no focus";
        widget->setFocus(Qt::ActiveWindowFocusReason);
        ASSERT_TRUE(widget->hasFocus());
        EXPECT_EQ(Drawn(*widget), plain) << "focus not brought by the keyboard";

        QTest::keyClick(widget, Qt::Key_Shift);
        const QImage marked = Drawn(*widget);
        EXPECT_NE(marked, plain) << "a key pressed on it shows the mark";
        // The mark keeps to the edge: the middle row is as designed but for it.
        const int middle = plain.height() / 2;
        int changed = 0;
        for (int x = 0; x < plain.width(); ++x) {
            if (marked.pixel(x, middle) != plain.pixel(x, middle)) ++changed;
        }
        EXPECT_LE(changed, 2);

        Find<QWidget>("Text1")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Drawn(*widget), plain) << "the mark leaves with the focus";
        widget->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Drawn(*widget), marked) << "Tab shows the mark at once";
    }
}

// Placed before they first show: a desktop that places a window as it maps
// never sees it elsewhere.
TEST_F(EveryWindowTest, EveryWindowIsCentredBeforeItFirstShows) {
    class ShowWatch : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() &&
                !shownAt.count(widget->objectName())) {
                shownAt[widget->objectName()] = QRect(widget->pos(), widget->size());
            }
            return false;
        }
        std::map<QString, QRect> shownAt;
    } watch;
    qApp->installEventFilter(&watch);
    OpenEveryWindow();
    qApp->removeEventFilter(&watch);
    for (const char* form : {"Form1", "Form3", "Form4", "Form5"}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(watch.shownAt.count(QString::fromLatin1(form)), 1u);
        const QRect placed = watch.shownAt[QString::fromLatin1(form)];
        const QPoint offCentre =
            placed.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    }
}

}  // namespace
}  // namespace brisvane::testing

namespace brisvane::testing {
namespace {

// Keys that the keyboard's focus sends where it is, as a person typing does.
void Type(const std::vector<Qt::Key>& keys) {
    for (const Qt::Key key : keys) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus != nullptr ? focus : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
}

// Someone typing when the alarm rings: the keys of the first moments act on
// nothing, neither on "Back" nor on the main window behind; then Tab reaches
// "Back" as always. A click on "Back" needs no wait.
TEST_F(MainWindowTest, KeysTypedAtTheRingDoNotAnswerIt) {
    Start();
    window->show();
    clock.Set(At(6, 29, 50));
    SetAlarm(QStringLiteral("6:30"));
    Activate(*Alert());
    EXPECT_EQ(FocusName(), QStringLiteral("Image1")) << "after arming, Back has the focus";

    clock.Set(At(6, 30, 1));
    FireTimer();
    ui::AlertWindow* alert = Alert();
    ASSERT_NE(alert, nullptr);
    Activate(*alert);
    EXPECT_NE(FocusName(), QStringLiteral("Image1"));
    Type({Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Enter});
    ASSERT_EQ(Alert(), alert) << "still up";
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(AlertText("Label1(1)"), QString::fromLatin1(kWakeUpText));
    EXPECT_EQ(Find<QLineEdit>("Text1")->text(), QStringLiteral("6:30")) << "nothing typed behind";
    EXPECT_EQ(ringNotice.calls, QStringList{QStringLiteral("Show(06:30:00)")});

    // The guard's moments are over: Tab, then Space, answers it.
    auto* guard = alert->findChild<QTimer*>(QStringLiteral("KeyGuard"));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->interval(), ui::AlertWindow::kKeyGuardMilliseconds);
    guard->stop();
    Type({Qt::Key_Tab});
    EXPECT_EQ(FocusName(), QStringLiteral("Image1"));
    Type({Qt::Key_Space});
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(ringNotice.calls,
              (QStringList{QStringLiteral("Show(06:30:00)"), QStringLiteral("Withdraw()")}));

    // The next day's ring: a click on Back works at once.
    clock.SetDay(kFirstDay + 1);
    FireTimer();
    ASSERT_NE(Alert(), nullptr);
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_EQ(Alert(), nullptr);
}

}  // namespace
}  // namespace brisvane::testing

namespace brisvane::testing {
namespace {

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// The paints a shown window has waiting are done.
void PaintWaiting() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// The mark leaves the screen with the focus: the control is painted again
// when the focus goes, not only when something else repaints it.
TEST_F(MainWindowTest, TheFocusMarkIsPaintedAwayWhenTheFocusLeaves) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Activate(*window);
    for (const char* name : {"Image2", "Label1"}) {
        SCOPED_TRACE(name);
        QWidget* control = Find<QWidget>(name);
        control->setFocus(Qt::TabFocusReason);
        PaintWaiting();
        const PaintCount count(*control);
        Find<QWidget>("Text1")->setFocus(Qt::TabFocusReason);
        PaintWaiting();
        EXPECT_GE(count.paints, 1);
    }
}

// A click is a press and a release on the control: one that is pressed and
// let go elsewhere, as a person does who changes their mind, clicks nothing.
TEST_F(EveryWindowTest, AReleaseOffTheControlIsNoClick) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    const struct {
        const char* form;
        const char* control;
    } clickables[] = {{"Form1", "Image2"}, {"Form5", "Image2"}, {"Form5", "Label2"}};
    for (const auto& each : clickables) {
        SCOPED_TRACE(std::string(each.form) + " " + each.control);
        QWidget* control = Control(*WindowNamed(windows, each.form), each.control);
        ASSERT_NE(control, nullptr);
        QSignalSpy clicks(control, SIGNAL(clicked()));
        ASSERT_TRUE(clicks.isValid());
        const QPoint inside = control->rect().center();
        for (const QPoint off : {QPoint(-3, inside.y()), QPoint(control->width() + 3, inside.y()),
                                 QPoint(inside.x(), control->height() + 3)}) {
            QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, inside);
            QTest::mouseMove(control, off);
            QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, off);
        }
        EXPECT_EQ(clicks.size(), 0);
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, inside);
        EXPECT_EQ(clicks.size(), 1);
    }
}

// While the alert covers the main window, the main window's clock takes
// each new time unpainted (a screen reader still reads it); uncovered, it is
// painted as it now stands.
TEST_F(MainWindowTest, ACoveredClockIsNotPaintedUntilUncovered) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    clock.Set(At(6, 0));
    SetAlarm(QStringLiteral("6:30"));
    ui::AlertWindow* alert = Alert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    Activate(*alert);
    PaintWaiting();
    const PaintCount count(*Find<QWidget>("Label1"));
    for (int second = 1; second <= 3; ++second) {
        clock.Set(At(6, 0, second));
        FireTimer();
        PaintWaiting();
    }
    EXPECT_EQ(count.paints, 0);
    EXPECT_EQ(Text("Label1"), QStringLiteral("06:00:03"));

    // The main window in front again, by a click on the desktop's task bar.
    Activate(*window);
    PaintWaiting();
    EXPECT_GE(count.paints, 1);
    const int painted = count.paints;
    clock.Set(At(6, 0, 4));
    FireTimer();
    PaintWaiting();
    EXPECT_GT(count.paints, painted) << "uncovered, each tick paints";

    // Covered again, then "Back".
    Activate(*alert);
    FireTimer();
    PaintWaiting();
    const int covered = count.paints;
    clock.Set(At(6, 0, 5));
    FireTimer();
    PaintWaiting();
    EXPECT_EQ(count.paints, covered);
    Click(alert->findChild<QWidget*>(QStringLiteral("Image1")));
    FlushDeletes();
    QCoreApplication::processEvents();
    PaintWaiting();
    EXPECT_GT(count.paints, covered);
    EXPECT_EQ(Text("Label1"), QStringLiteral("06:00:05"));
}

}  // namespace
}  // namespace brisvane::testing
