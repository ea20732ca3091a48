// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The locators' look: every control's kind, place, size, text, font and
// colours, the frames drawn behind the lists, and a resize that moves nothing.

#include "font_families.h"
#include "locator_test_support.h"
#include "ui/windows/locator_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>

#include <vector>

namespace brisvane::testing {
namespace {

using ui::LocatorKind;

// Holds both locator windows to fixed tables of expected looks. Each kLayouts entry is handed to
// the tests below through GetParam(), so every one of them runs once per kind. SetUp builds the
// folder tree, makes the window of that kind, sets its location and shows it, and the test bodies
// then look its controls up by object name. The frame, font and colour tests bring small tables of
// their own and choose between the names that differ from one kind to the other.
struct Control {
    const char* name;
    const char* kind;  // the Qt class it is, or derives from
    QRect pixels;
    const char* text;  // nullptr: not a text control
};

struct LocatorLayout {
    const char* name;
    LocatorKind kind;
    const char* form;
    const char* caption;
    QSize client;
    std::vector<Control> controls;
};

// The two windows share every rectangle but the banner's. Rectangles are x, y, width and height
// from the window's top left corner. "SAVED" is the location SetUp sets, so the two must change
// together.
std::vector<Control> CommonControls(const char* drive, const char* dir, const char* file,
                                    const char* captionText, QRect banner) {
    return {
        {"Frame2", "QGroupBox", {16, 48, 153, 49}, nullptr},
        {"Frame1", "QGroupBox", {16, 104, 153, 177}, nullptr},
        {"Frame3", "QGroupBox", {184, 104, 233, 177}, nullptr},
        {drive, "QComboBox", {24, 64, 137, 21}, nullptr},
        {dir, "QTreeView", {24, 120, 137, 156}, nullptr},
        {file, "QListView", {192, 120, 217, 149}, nullptr},
        {"Label2", "QLabel", {192, 48, 185, 17}, captionText},
        {"Label1", "QLabel", {192, 72, 225, 17}, "SAVED"},
        {"Image1", "QLabel", banner, nullptr},
        {"Image2", "QAbstractButton", {88, 304, 72, 29}, nullptr},
        {"Image3", "QAbstractButton", {272, 304, 46, 26}, nullptr},
    };
}

const LocatorLayout kLayouts[] = {
    {"Player",
     LocatorKind::Player,
     "Form3",
     "MP3 Player Locator",
     {435, 357},
     CommonControls("Drive1", "Dir1", "File1", "Mp3 Player Location", {8, 8, 238, 33})},
    {"Song",
     LocatorKind::Song,
     "Form4",
     "MP3 Song Locator",
     {432, 359},
     CommonControls("Drive2", "Dir2", "File2", "Mp3 Song Location", {16, 8, 168, 34})},
};

// GoogleTest finds this through the argument's namespace and prints the entry's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const LocatorLayout& layout, std::ostream* out) { *out << layout.name; }

class LocatorLayoutTest : public LocatorTestBase,
                          public ::testing::WithParamInterface<LocatorLayout> {
protected:
    void SetUp() override {
        LocatorTestBase::SetUp();
        // The lists open on the current directory, so it has to be the test tree before the window
        // shows.
        ASSERT_TRUE(QDir::setCurrent(root_));
        // The callback is empty because no test here leaves the window.
        window_ = std::make_unique<ui::LocatorWindow>(
            GetParam().kind, state_, services, [] {}, nullptr);
        window_->SetLocation("SAVED");
        window_->show();
    }

    // The search goes through all descendants and gives nullptr when no widget has the name, so
    // callers assert before they dereference.
    QWidget* Find(const char* name) const {
        return window_->findChild<QWidget*>(QString::fromUtf8(name));
    }

    // Destroyed before the base class's state_, which the window was given and writes to on "Ok".
    std::unique_ptr<ui::LocatorWindow> window_;
};

TEST_P(LocatorLayoutTest, EveryControlInItsPlaceEvenAfterAResize) {
    const LocatorLayout& layout = GetParam();
    EXPECT_EQ(window_->objectName(), QString::fromUtf8(layout.form));
    EXPECT_EQ(window_->windowTitle(), QString::fromUtf8(layout.caption));
    EXPECT_EQ(window_->size(), layout.client);
    EXPECT_FALSE(window_->windowIcon().isNull());

    // The first pass checks the places at the opening size. The next ones ask for double and about
    // half of it: 435 x 357 becomes 870 x 714, then 218 x 179, as QSize rounds halves up.
    for (const QSize size : {layout.client, layout.client * 2, layout.client / 2}) {
        window_->resize(size);
        for (const Control& control : layout.controls) {
            SCOPED_TRACE(control.name);
            QWidget* widget = Find(control.name);
            ASSERT_NE(widget, nullptr);
            // inherits() also accepts subclasses, so the program's own list widgets pass under
            // their Qt base class.
            EXPECT_TRUE(widget->inherits(control.kind)) << widget->metaObject()->className();
            EXPECT_EQ(widget->parentWidget(), window_.get())
                << "every control is the window's own child";
            // geometry() counts from the parent's corner, so these numbers hold only for direct
            // children of the window, as checked just before.
            EXPECT_EQ(widget->geometry(), control.pixels);
            if (control.text != nullptr) {
                // Only a row whose kind is QLabel may carry a text, as the cast gives nullptr for
                // other widgets.
                EXPECT_EQ(qobject_cast<QLabel*>(widget)->text(), QString::fromUtf8(control.text));
            }
        }
    }
}

TEST_P(LocatorLayoutTest, FramesCaptionedAndDrawnBehindTheirLists) {
    const bool player = GetParam().kind == LocatorKind::Player;
    const struct {
        const char* frame;
        const char* caption;
        const char* list;
    } framed[] = {{"Frame2", "Drive", player ? "Drive1" : "Drive2"},
                  {"Frame1", "Directory", player ? "Dir1" : "Dir2"},
                  {"Frame3", "File", player ? "File1" : "File2"}};
    // Qt keeps sibling widgets in stacking order in children(), and later ones are painted over
    // earlier ones.
    const QObjectList stacking = window_->children();  // bottom-most first
    for (const auto& entry : framed) {
        SCOPED_TRACE(entry.frame);
        auto* frame = qobject_cast<QGroupBox*>(Find(entry.frame));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), QString::fromUtf8(entry.caption));
        // A list that is missing has index -1, which fails the comparison too.
        EXPECT_LT(stacking.indexOf(frame), stacking.indexOf(Find(entry.list)));
        EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
    }
}

TEST_P(LocatorLayoutTest, FontsAndColours) {
    const bool player = GetParam().kind == LocatorKind::Player;
    // Expected system colours are read from the running application, so the test holds under any
    // desktop theme.
    const QPalette system = QApplication::palette();
    const QColor black(0, 0, 0), white(255, 255, 255);

    EXPECT_EQ(window_->palette().color(QPalette::Window), black);
    const struct {
        const char* name;
        bool bold;
        QColor text;        // invalid: not checked
        QColor background;  // invalid: not checked
    } looks[] = {
        {"Label2", true, white, black},
        {"Label1", false, system.color(QPalette::ButtonText), system.color(QPalette::Button)},
        {player ? "Drive1" : "Drive2", false, system.color(QPalette::Text),
         system.color(QPalette::Base)},
        {player ? "Dir1" : "Dir2", false, system.color(QPalette::Text),
         system.color(QPalette::Base)},
        {player ? "File1" : "File2", false, system.color(QPalette::Text),
         system.color(QPalette::Base)},
        {"Frame1", true, white, black},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const QWidget* widget = Find(look.name);
        ASSERT_NE(widget, nullptr);
        // "MS Sans Serif" 8.25 point, or the system's sans-serif where it is missing.
        const QFontInfo font(widget->font());
        EXPECT_TRUE(font.family() == u"MS Sans Serif" ||
                    font.family() == testing::SystemSansSerifFamily())
            << font.family().toStdString();
        // This is the size asked for, not the one the font system matched. At 96 dpi it comes to
        // 8.25 * 96 / 72 = 11 pixels.
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), 8.25);
        EXPECT_EQ(widget->font().bold(), look.bold);
        const bool isList = widget->inherits("QAbstractItemView") || widget->inherits("QComboBox");
        // Lists paint Text on Base, labels and frames WindowText on Window. Label1's button
        // colours are therefore looked for in its window roles.
        const QPalette::ColorRole text = isList ? QPalette::Text : QPalette::WindowText;
        const QPalette::ColorRole background = isList ? QPalette::Base : QPalette::Window;
        EXPECT_EQ(widget->palette().color(text), look.text);
        EXPECT_EQ(widget->palette().color(background), look.background);
        if (isList) {
            // The window's black must not reach the lists' scroll bars and arrows.
            EXPECT_EQ(widget->palette().color(QPalette::Window), system.color(QPalette::Window));
            EXPECT_EQ(widget->palette().color(QPalette::WindowText),
                      system.color(QPalette::WindowText));
        }
    }
}

TEST_P(LocatorLayoutTest, TheLocationFieldHasTheSingleBorderOfEveryWindow) {
    const auto* location = qobject_cast<QLabel*>(Find("Label1"));
    ASSERT_NE(location, nullptr);
    // One plain line in the field's text colour, as every single border of the program.
    EXPECT_EQ(location->frameShape(), QFrame::Box);
    EXPECT_EQ(location->frameShadow(), QFrame::Plain);
    EXPECT_EQ(location->lineWidth(), 1);
    // alignment() holds the vertical flags as well, so they are masked out before comparing.
    EXPECT_EQ(location->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Placed before it first shows, when its frame is not known yet: the client
// area's size from the frame's corner.
TEST_P(LocatorLayoutTest, CentredOnTheScreen) {
    const QRect screen = window_->screen()->availableGeometry();
    // The distance is the sum of both axes: one pixel off in x and one in y gives 2 and still
    // passes, which leaves room for halves lost in whole-pixel centres.
    EXPECT_LE((QRect(window_->pos(), window_->size()).center() - screen.center()).manhattanLength(),
              2);
}

// The entry's name ends the test's name, as in FontsAndColours/Player, so it must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locators, LocatorLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisvane::testing
