// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns from the windows through Qt's accessibility
// interfaces: windows named by their captions, picture buttons as push
// buttons whose Press does what a click does, and the entry box and the two
// displays named by the captions above them.

#include "every_window.h"

#include "engine/alarm_tick.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/readable_line_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

#include <cstdlib>
#include <vector>

namespace brisvane::testing {
namespace {

// Looks at the windows through QAccessibleInterface, as an assistive tool does, and compares
// roles, names, relations, actions and character positions with what the controls show.
// Accessible() records a failure when an object has no interface but still returns the null
// pointer, so a test that must stop there asserts on it itself. The tests need their windows built
// first, by OpenEveryWindow() or by Start(), before they look a control up by its object name. A
// press through the action interface takes effect only when the event loop next runs, so
// processEvents() stands between each press and the check of its effect.
QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
    return accessible;
}

TEST_F(EveryWindowTest, EveryWindowIsAWindowNamedByItsCaption) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    // The order is that of OpenEveryWindow(): the main window, then Form2 to Form5. The blank at
    // the end of the first two captions belongs to the expected name.
    const QStringList captions{QStringLiteral("Brisvane "), QStringLiteral("Full Screen Alert "),
                               QStringLiteral("MP3 Player Locator"),
                               QStringLiteral("MP3 Song Locator"),
                               QStringLiteral("Brisvane Credits")};
    // OpenEveryWindow() leaves out a window it can't find, which would shift all later ones
    // against their captions, so a wrong count ends the test before the loop indexes both lists.
    ASSERT_EQ(windows.size(), static_cast<std::size_t>(captions.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(captions[static_cast<qsizetype>(i)].toStdString());
        QAccessibleInterface* accessible = Accessible(windows[i]);
        // The check inside Accessible() doesn't end the test; this one does, before the pointer is
        // used.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Window);
        EXPECT_EQ(accessible->text(QAccessible::Name), captions[static_cast<qsizetype>(i)]);
    }
}

TEST_F(EveryWindowTest, PictureButtonsArePushButtonsWhosePressClicks) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    // Ordered so that no press takes away a button still to come: "Exit" ends all.
    const struct {
        const char* form;
        const char* name;
        const char* word;
    } buttons[] = {{"Form1", "Image2", "Set Alarm"}, {"Form2", "Image1", "Back"},
                   {"Form3", "Image2", "Back"},      {"Form4", "Image3", "Ok"},
                   {"Form5", "Image2", "Back"},      {"Form1", "Image1", "Exit"}};
    std::vector<QPointer<ui::PictureButton>> found;
    for (const auto& expected : buttons) {
        QWidget* owner = nullptr;
        for (QWidget* each : windows) {
            if (each->objectName() == QLatin1String(expected.form)) owner = each;
        }
        ASSERT_NE(owner, nullptr) << expected.form;
        found.emplace_back(
            owner->findChild<ui::PictureButton*>(QString::fromLatin1(expected.name)));
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(std::string(buttons[i].form) + " " + buttons[i].word);
        ui::PictureButton* button = found[i];
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* accessible = Accessible(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(buttons[i].word));
        EXPECT_TRUE(accessible->state().focusable) << "Tab reaches every picture button";
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

        // The click comes once the screen reader has had its answer: the
        // button shows itself pressed a moment first.
        QSignalSpy clicks(button, &ui::PictureButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks.size(), 0);
        EXPECT_TRUE(clicks.wait());
        EXPECT_EQ(clicks.size(), 1);
    }
    // Each press did what its click does: every window but the main one
    // closed, and "Exit" hid the main one too.
    FlushDeletes();
    for (const char* form : {"Form2", "Form3", "Form5"}) {
        EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(form)), nullptr) << form;
    }
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, PressOnSetAlarmArmsTheTypedAlarmAndPressOnExitEndsTheProgram) {
    Start();
    window->show();
    QTest::keyClicks(Find<QLineEdit>("Text1"), QStringLiteral("7:15"));
    Accessible(Find<QWidget>("Image2"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(State().AlarmTime.has_value()) << "not before the reader has its answer";
    QTRY_VERIFY(State().AlarmTime.has_value());
    EXPECT_EQ(*State().AlarmTime, At(7, 15));
    ASSERT_NE(Alert(), nullptr);
    EXPECT_TRUE(Alert()->isVisible());

    QSignalSpy ended(window, &ui::MainWindow::programEnded);
    Accessible(Find<QWidget>("Image1"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(ended.wait());
}

TEST_F(MainWindowTest, TheEntryBoxAndTheDisplaysAreNamedByTheirCaptions) {
    Start();
    FireTimer();
    // Both displays are QLabels, which Qt reports as static text by default. Here they must have
    // the role of a text field, which goes with the text interface asserted at the end of the
    // loop.
    const struct {
        const char* control;
        const char* caption;
        QAccessible::Role role;
    } named[] = {{"Text1", "Label5", QAccessible::EditableText},
                 {"Label1", "Label3", QAccessible::EditableText},
                 {"Label2", "Label4", QAccessible::EditableText}};
    for (const auto& expected : named) {
        SCOPED_TRACE(expected.control);
        QAccessibleInterface* control = Accessible(Find<QWidget>(expected.control));
        QAccessibleInterface* caption = Accessible(Find<QWidget>(expected.caption));
        ASSERT_TRUE(control != nullptr && caption != nullptr);
        EXPECT_EQ(control->role(), expected.role);
        // Compared with the text the caption shows now, not with a literal, so the name and the
        // visible caption can't drift apart.
        EXPECT_EQ(control->text(QAccessible::Name), Text(expected.caption));
        // The caption labels the control, as a reader's "labelled by" shows.
        bool labelled = false;
        for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
            // The match is made on the underlying objects, and one match among the relations is
            // enough.
            labelled = labelled || other->object() == caption->object();
        }
        EXPECT_TRUE(labelled);
        ASSERT_NE(control->textInterface(), nullptr);
    }

    // The displays' values are their texts, kept current.
    QAccessibleTextInterface* clock = Accessible(Find<QWidget>("Label1"))->textInterface();
    // The end offset is exclusive, so 0 to characterCount() takes in the whole text.
    EXPECT_EQ(clock->text(0, clock->characterCount()), QStringLiteral("06:00:00"));
    SetAlarm(QStringLiteral("6:30"));
    QAccessibleTextInterface* alarm = Accessible(Find<QWidget>("Label2"))->textInterface();
    // "6:30" as typed comes back with two-digit hours and with seconds, so this is the display's
    // own text and not an echo of the entry.
    EXPECT_EQ(alarm->text(0, alarm->characterCount()), QStringLiteral("06:30:00"));
    // The same string has to come through the value as well, for a reader that doesn't use the
    // text interface.
    EXPECT_EQ(Accessible(Find<QWidget>("Label2"))->text(QAccessible::Value),
              QStringLiteral("06:30:00"));
}

TEST_F(EveryWindowTest, TheLocatorListsAreNamedAsTheirFramesRead) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    for (const char* form : {"Form3", "Form4"}) {
        const bool player = std::string(form) == "Form3";
        QWidget* locator = window->findChild<QWidget*>(QString::fromLatin1(form));
        ASSERT_NE(locator, nullptr);
        const struct {
            const char* list;
            const char* name;
        } lists[] = {{player ? "Drive1" : "Drive2", "Drive"},
                     {player ? "Dir1" : "Dir2", "Directory"},
                     {player ? "File1" : "File2", "File"}};
        for (const auto& expected : lists) {
            SCOPED_TRACE(expected.list);
            auto* widget = locator->findChild<QWidget*>(QString::fromLatin1(expected.list));
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->accessibleName(), QString::fromLatin1(expected.name));
            // A drop-down list is named by the item it shows where a reader
            // learns its label from the relations (AT-SPI): a label there
            // reads as the frame's caption.
            QAccessibleInterface* accessible = Accessible(widget);
            ASSERT_NE(accessible, nullptr);
            if (qobject_cast<QComboBox*>(widget) == nullptr) {
                EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(expected.name));
            } else {
                QStringList labels;
                for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
                    labels << label->text(QAccessible::Name);
                }
                EXPECT_EQ(labels, QStringList{QString::fromLatin1(expected.name)});
                // Its value, read as its text too, is the drive it shows,
                // before the list has ever dropped down.
                const QString drive = static_cast<QComboBox*>(widget)->currentText();
                EXPECT_FALSE(drive.isEmpty());
                EXPECT_EQ(accessible->text(QAccessible::Value), drive);
                QAccessibleTextInterface* text = accessible->textInterface();
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->text(0, text->characterCount()), drive);
            }
        }
    }
}

// A reader's review finds each character of a display where it is drawn:
// left to right without gaps, the line centred in the display, on the screen.
TEST_F(MainWindowTest, TheDisplaysTellWhereEachCharacterIsDrawn) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    FireTimer();
    SetAlarm(QStringLiteral("6:30"));
    for (const char* name : {"Label1", "Label2"}) {
        SCOPED_TRACE(name);
        auto* display = Find<QLabel>(name);
        QAccessibleInterface* accessible = Accessible(display);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().focusable) << "Tab reaches it for reading";
        EXPECT_TRUE(accessible->state().readOnly);
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->characterCount(), 8);
        const QRect shown(display->mapToGlobal(display->contentsRect().topLeft()),
                          display->contentsRect().size());
        std::vector<QRect> places;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            places.push_back(text->characterRect(offset));
            const QRect& place = places.back();
            EXPECT_GT(place.width(), 0) << offset;
            EXPECT_TRUE(shown.contains(place)) << offset;
            EXPECT_EQ(place.top(), shown.top()) << offset;
            EXPECT_EQ(text->offsetAtPoint(place.center()), offset);
            if (offset > 0) {
                EXPECT_EQ(place.left(), places[offset - 1].right() + 1) << offset;
            }
        }
        const int leftGap = places.front().left() - shown.left();
        const int rightGap = shown.right() - places.back().right();
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
        EXPECT_EQ(text->characterRect(8), QRect());
        EXPECT_EQ(text->offsetAtPoint(shown.topLeft() - QPoint(5, 5)), -1);
    }
}

// What a screen reader hears at the ring: a notification, shown anew at
// every ring (a reader speaks one as it appears), named by the alert's lower
// text; and nothing once that text has changed again.
class ShowWatch : public QObject {
public:
    // Notes the accessible name at the moment of showing, so a name set only afterwards would be
    // recorded wrongly. The cast holds because the filter is installed on a widget alone, and
    // returning false lets the event go on to it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown << static_cast<QWidget*>(watched)->accessibleName();
        return false;
    }
    // One entry for each Show event, in order. Repeats are kept, which is how two rings with the
    // same text are told apart from one.
    QStringList shown;
};

// Searches depth first and returns the first notification. An invisible node ends the search of
// its whole branch, so nothing inside a hidden parent is found, and a null root or child simply
// counts as no match.
QAccessibleInterface* VisibleNotification(QAccessibleInterface* root) {
    if (root == nullptr || root->state().invisible) return nullptr;
    if (root->role() == QAccessible::Notification) return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* found = VisibleNotification(root->child(i))) return found;
    }
    return nullptr;
}

TEST_F(MainWindowTest, ArmingAndTheRingAreAnnouncedToAScreenReader) {
    Start();
    window->show();
    clock.Set(At(6, 29));
    SetAlarm(QStringLiteral("half past six"));
    EXPECT_EQ(VisibleNotification(Accessible(Alert())), nullptr) << "no time, nothing to say";
    SetAlarm(QStringLiteral("6:30"));
    // Arming says the time it armed, under the alert's caption.
    QAccessibleInterface* armed = VisibleNotification(Accessible(Alert()));
    ASSERT_NE(armed, nullptr);
    EXPECT_EQ(armed->text(QAccessible::Name), QStringLiteral("Wake At: 06:30:00"));

    auto* announcement = Alert()->findChild<QWidget*>(QStringLiteral("RingAnnouncement"));
    ASSERT_NE(announcement, nullptr);
    ShowWatch watch;
    announcement->installEventFilter(&watch);
    clock.Set(At(6, 30, 1));
    FireTimer();
    clock.SetDay(kFirstDay + 1);  // the next day's ring, the alert still showing
    FireTimer();
    EXPECT_EQ(watch.shown, QStringList(2, QString::fromLatin1(kWakeUpText)));
    QAccessibleInterface* notification = VisibleNotification(Accessible(Alert()));
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->text(QAccessible::Name), QString::fromLatin1(kWakeUpText));
    EXPECT_FALSE(notification->state().focusable);

    SetAlarm(QStringLiteral("7:00"));
    notification = VisibleNotification(Accessible(Alert()));
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("Wake At: 07:00:00"));
}

// What a reader learns of one line edit's text, by every question it may ask.
QStringList TextAnswers(QWidget& edit) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleTextInterface* text = accessible->textInterface();
    QStringList answers{
        accessible->text(QAccessible::Value), QString::number(text->characterCount()),
        QString::number(text->cursorPosition()), QString::number(text->selectionCount())};
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    answers << QStringLiteral("selection %1-%2").arg(start).arg(end);
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        answers << text->text(offset, text->characterCount());
        // Words and the end of the text are left out: there Qt 6.4's own
        // answer never comes (it loops).
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            if (offset == text->characterCount() && boundary == QAccessible::CharBoundary) continue;
            answers << text->textAtOffset(offset, boundary, &start, &end)
                    << QStringLiteral("%1-%2").arg(start).arg(end);
        }
    }
    return answers;
}

// Qt 6.4 tells a reader that a line edit's attributes run over no
// characters, and orca, splitting the text by them, said "6:3" for 6:30.
// A ReadableLineEdit tells of one run over the whole text, and reads
// otherwise as Qt's own line edit, password and selection included.
TEST(ReadableLineEditTest, ReadsAsQtsLineEditWithOneAttributeRunOverTheWholeText) {
    QWidget window;
    QLineEdit plain(&window);
    ui::ReadableLineEdit readable(&window);
    const struct {
        const char* name;
        QString text;
        QLineEdit::EchoMode echo;
        int selectFrom;  // -1: nothing selected
        int cursor;
    } cases[] = {{"time at the end", QStringLiteral("6:30"), QLineEdit::Normal, -1, 4},
                 {"cursor inside", QStringLiteral("6:30"), QLineEdit::Normal, -1, 2},
                 {"selected whole", QStringLiteral("6:30"), QLineEdit::Normal, 0, 4},
                 {"empty", QString(), QLineEdit::Normal, -1, 0},
                 {"password", QStringLiteral("secret"), QLineEdit::Password, -1, 6}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        for (QLineEdit* edit : {&plain, static_cast<QLineEdit*>(&readable)}) {
            edit->setText(entry.text);
            edit->setEchoMode(entry.echo);
            if (entry.selectFrom >= 0) {
                edit->setSelection(entry.selectFrom, entry.cursor - entry.selectFrom);
            } else {
                edit->setCursorPosition(entry.cursor);
            }
        }
        EXPECT_EQ(TextAnswers(readable), TextAnswers(plain));
        QAccessibleInterface* accessible = Accessible(&readable);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_EQ(accessible->state().passwordEdit, entry.echo == QLineEdit::Password);
        QAccessibleTextInterface* text = accessible->textInterface();
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << offset;
            EXPECT_EQ(end, entry.text.size()) << offset;
        }
    }

    // A reader's edits go through as they do in Qt's own.
    QAccessibleEditableTextInterface* editable = Accessible(&readable)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    readable.setEchoMode(QLineEdit::Normal);
    readable.setText(QStringLiteral("6:30"));
    editable->replaceText(2, 4, QStringLiteral("45"));
    editable->insertText(0, QStringLiteral("0"));
    editable->deleteText(4, 5);
    EXPECT_EQ(readable.text(), QStringLiteral("06:4"));
}

}  // namespace
}  // namespace brisvane::testing
