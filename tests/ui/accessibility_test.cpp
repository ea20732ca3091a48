// What a screen reader learns from the windows through Qt's accessibility
// interfaces: windows named by their captions, picture buttons as push
// buttons whose Press does what a click does, and the entry box and the two
// displays named by the captions above them.

#include "every_window.h"

#include "ui/picture_button.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

namespace brisvane::testing {
namespace {

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
    return accessible;
}

TEST_F(EveryWindowTest, EveryWindowIsAWindowNamedByItsCaption) {
    const std::vector<QWidget*> windows = OpenEveryWindow();
    const QStringList captions{QStringLiteral("Brisvane "), QStringLiteral("Full Screen Alert "),
                               QStringLiteral("MP3 Player Locator"),
                               QStringLiteral("MP3 Song Locator"),
                               QStringLiteral("Brisvane Credits")};
    ASSERT_EQ(windows.size(), static_cast<std::size_t>(captions.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(captions[static_cast<qsizetype>(i)].toStdString());
        QAccessibleInterface* accessible = Accessible(windows[i]);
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
        EXPECT_FALSE(accessible->state().focusable) << "the pictures stay out of the tab order";
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

        // The click comes once the screen reader has had its answer.
        QSignalSpy clicks(button, &ui::PictureButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks.size(), 0);
        QCoreApplication::processEvents();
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
    EXPECT_FALSE(window->State().AlarmTime.has_value()) << "not before the reader has its answer";
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->State().AlarmTime.has_value());
    EXPECT_EQ(*window->State().AlarmTime, At(7, 15));
    ASSERT_NE(Alert(), nullptr);
    EXPECT_TRUE(Alert()->isVisible());

    QSignalSpy ended(window.get(), &ui::MainWindow::programEnded);
    Accessible(Find<QWidget>("Image1"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(MainWindowTest, TheEntryBoxAndTheDisplaysAreNamedByTheirCaptions) {
    Start();
    FireTimer();
    const struct {
        const char* control;
        const char* caption;
        QAccessible::Role role;
    } named[] = {{"Text1", "Label5", QAccessible::EditableText},
                 {"Label1", "Label3", QAccessible::StaticText},
                 {"Label2", "Label4", QAccessible::StaticText}};
    for (const auto& expected : named) {
        SCOPED_TRACE(expected.control);
        QAccessibleInterface* control = Accessible(Find<QWidget>(expected.control));
        QAccessibleInterface* caption = Accessible(Find<QWidget>(expected.caption));
        ASSERT_TRUE(control != nullptr && caption != nullptr);
        EXPECT_EQ(control->role(), expected.role);
        EXPECT_EQ(control->text(QAccessible::Name), Text(expected.caption));
        // The caption labels the control, as a reader's "labelled by" shows.
        bool labelled = false;
        for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
            labelled = labelled || other->object() == caption->object();
        }
        EXPECT_TRUE(labelled);
        ASSERT_NE(control->textInterface(), nullptr);
    }

    // The displays' values are their texts, kept current.
    QAccessibleTextInterface* clock = Accessible(Find<QWidget>("Label1"))->textInterface();
    EXPECT_EQ(clock->text(0, clock->characterCount()), QStringLiteral("06:00:00"));
    SetAlarm(QStringLiteral("6:30"));
    QAccessibleTextInterface* alarm = Accessible(Find<QWidget>("Label2"))->textInterface();
    EXPECT_EQ(alarm->text(0, alarm->characterCount()), QStringLiteral("06:30:00"));
    EXPECT_EQ(Accessible(Find<QWidget>("Label2"))->text(QAccessible::Value),
              QStringLiteral("06:30:00"));
}

TEST_F(MainWindowTest, FocusStartsInTheEntryBoxAndTabRunsToTheAmPmGroupAndBack) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Text1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Option1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Text1"));
}

}  // namespace
}  // namespace brisvane::testing
