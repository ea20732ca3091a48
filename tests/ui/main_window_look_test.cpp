// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every control of the main and alert windows as the user sees it: place,
// size, texts, colours, borders, fonts, visibility and stacking order, and
// the main window's menu bar.

#include "main_window_fixture.h"

#include "font_families.h"
#include "ui/widgets/picture_button.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <optional>

namespace brisvane::testing {
namespace {

// QColor equality compares the colour model and alpha as well as the three channels. These
// constants are opaque RGB, so a palette entry of the same shade with some transparency does not
// match.
constexpr QColor kBlack{0, 0, 0};
constexpr QColor kWhite{255, 255, 255};
constexpr QColor kBlue{0, 0, 255};
constexpr QColor kRed{255, 0, 0};

// Left, top, width, height in twips, 15 to a pixel.
constexpr QRect Twips(int left, int top, int width, int height) {
    // The division is on integers and drops any remainder, so table values should stay multiples
    // of 15. Twips(4080, 1920, 615, 375) gives a rectangle at 272, 128 that is 41 wide and 25
    // high.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

struct FontLook {
    const char* family;
    // Compared with QFont::pointSizeF(), which is -1 for a font sized in pixels, so such a font
    // fails the check.
    double points;
    bool bold;
};
constexpr FontLook kSmall{"MS Sans Serif", 8.25, true};
constexpr FontLook kLarge{"Arial", 14.25, true};
// What each family becomes where it is missing.
QString FallbackFamily(const FontLook& look) {
    return look.family == kLarge.family ? testing::kArialStandIn : testing::SystemSansSerifFamily();
}

struct Colours {
    // May be left invalid; ExpectLooksLike then takes the text colour from the application's
    // palette.
    QColor text;
    QColor background;
    // Whether the widget fills its own background. It is compared with autoFillBackground() and is
    // not looked at for a text box.
    bool opaque;
};
constexpr Colours kCaption{kWhite, kBlack, true};
constexpr Colours kPanel{kWhite, kBlack, true};

// Picks the widget class a control must have, and which of the later checks in ExpectLooksLike
// apply to it.
enum class Kind { Label, TextBox, Option, Frame, Picture };

// One expected control, a row of the tables below. An empty colours or font means that look is not
// checked at all, not that the widget must lack it.
struct Control {
    const char* name;
    Kind kind;
    // In pixels, relative to the parent widget that is searched for the control.
    QRect geometry;
    const char* text;
    std::optional<Colours> colours;
    std::optional<FontLook> font;
    // Read for labels only. True asks for a plain one-pixel box, false for no frame.
    bool border;
    // The horizontal part only, compared for labels and text boxes. Rows of other kinds carry
    // kNone, which nothing reads.
    Qt::Alignment alignment;
    bool visible;
};

// Reads the caption from wherever each widget class keeps it, so that one text column serves all
// kinds.
QString TextOf(const QWidget& widget) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    // A picture button shows an image, so its accessible name stands for its caption. It is asked
    // before the label and button branches, so the answer does not depend on its base class.
    if (qobject_cast<const ui::PictureButton*>(&widget)) return widget.accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
    if (const auto* option = qobject_cast<const QAbstractButton*>(&widget)) return option->text();
    // Differs from every text in the tables, the empty one included, so a widget of an unexpected
    // class fails the comparison instead of passing as blank.
    return QStringLiteral("(no text)");
}

// qobject_cast also accepts subclasses, so a control may be a specialised label or button and
// still be of its kind.
bool IsKind(const QWidget& widget, Kind kind) {
    switch (kind) {
        case Kind::Label:
            return qobject_cast<const QLabel*>(&widget) != nullptr;
        case Kind::TextBox:
            return qobject_cast<const QLineEdit*>(&widget) != nullptr;
        case Kind::Option:
            return qobject_cast<const QRadioButton*>(&widget) != nullptr;
        case Kind::Frame:
            return qobject_cast<const QGroupBox*>(&widget) != nullptr;
        case Kind::Picture:
            return qobject_cast<const ui::PictureButton*>(&widget) != nullptr;
    }
    return false;
}

// Checks one table row against the widget of that name. The ASSERT leaves only this function, so
// when a control is not found the caller's loop still goes on to the next row.
void ExpectLooksLike(const QWidget& parent, const Control& control) {
    SCOPED_TRACE(control.name);
    const auto* widget =
        parent.findChild<QWidget*>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(IsKind(*widget, control.kind));
    EXPECT_EQ(widget->geometry(), control.geometry);
    EXPECT_EQ(TextOf(*widget), QString::fromLatin1(control.text));
    // isVisibleTo() tells whether the widget would show if the parent did, so the check works on
    // windows that were never shown. Label6, Label7 and Label8 must be hidden in their own right.
    EXPECT_EQ(widget->isVisibleTo(&parent), control.visible);

    // For a picture only name, kind, place, text and visibility count; the return skips the
    // palette, font, border and alignment checks.
    if (control.kind == Kind::Picture) {
        EXPECT_EQ(widget->size(), control.geometry.size());
        return;
    }

    if (control.colours) {
        const QPalette& palette = widget->palette();
        const bool box = control.kind == Kind::TextBox;
        const QColor text = control.colours->text.isValid()
                                ? control.colours->text
                                : QApplication::palette().color(QPalette::Text);
        // A line edit draws Text on Base, while other widgets choose their palette roles
        // themselves, so those are asked for instead of assumed.
        EXPECT_EQ(palette.color(box ? QPalette::Text : widget->foregroundRole()), text);
        EXPECT_EQ(palette.color(box ? QPalette::Base : widget->backgroundRole()),
                  control.colours->background);
        // A line edit paints its Base background itself, so its autoFillBackground() says nothing
        // about being opaque.
        if (!box) {
            EXPECT_EQ(widget->autoFillBackground(), control.colours->opaque);
        }
    }
    if (control.font) {
        const QFont& font = widget->font();
        // The family that was asked for, whether or not it is installed. value(0) gives an empty
        // string for an empty list, so a font without families fails here without an out-of-range
        // access.
        EXPECT_EQ(font.families().value(0), QString::fromLatin1(control.font->family));
        EXPECT_DOUBLE_EQ(font.pointSizeF(), control.font->points);
        EXPECT_EQ(font.bold(), control.font->bold);
        EXPECT_FALSE(font.italic());
        // QFontInfo reports the font really in use, which depends on what the machine has
        // installed; hence two accepted answers.
        const QString resolved = QFontInfo(font).family();
        EXPECT_TRUE(resolved == QString::fromLatin1(control.font->family) ||
                    resolved == FallbackFamily(*control.font))
            << resolved.toStdString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        EXPECT_EQ(label->frameShape(), control.border ? QFrame::Box : QFrame::NoFrame);
        if (control.border) {
            EXPECT_EQ(label->frameShadow(), QFrame::Plain);
            EXPECT_EQ(label->lineWidth(), 1);
        }
        // The mask strips the vertical flags: AlignHCenter | AlignVCenter becomes AlignHCenter and
        // equals kCentred.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, control.alignment);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // A text box must keep its own frame; the border column of its row plays no part.
        EXPECT_TRUE(edit->hasFrame());
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, control.alignment);
    }
}

// The names of the widget children, top-most first.
QStringList StackingOrder(const QWidget& parent) {
    // Qt keeps children bottom-most first, and raise() moves a widget to the end. Prepending turns
    // that round: children A, B give the names B, A.
    QStringList names;
    for (const QObject* child : parent.children()) {
        // Skips timers and other plain objects, as well as child windows, which are not stacked
        // among the controls. isWidgetType() has to come first because static_cast checks nothing.
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow()) {
            names.prepend(child->objectName());
        }
    }
    return names;
}

// The main window's controls, top-most first. An invalid text colour stands
// for the system's window-text colour.
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter;
constexpr Qt::Alignment kNone = {};
constexpr Colours kEntry{QColor(), kWhite, true};
constexpr Colours kClock{kBlue, kWhite, true};
constexpr Colours kAlarm{kRed, kWhite, true};
// Stands in a row for a look that is left unchecked, as with the pictures and the hidden labels.
constexpr auto kNoColours = std::nullopt;
constexpr auto kNoFont = std::nullopt;

// clang-format off
const Control kMainControls[] = {
    // name       kind           left, top, width, height         text                colours     font     border alignment visible
    {"Option2", Kind::Option,  Twips(4080, 1920, 615, 375),   "PM",               kCaption,   kSmall,  false, kNone,    true},
    {"Option1", Kind::Option,  Twips(3480, 1920, 615, 375),   "AM",               kCaption,   kSmall,  false, kNone,    true},
    {"Text1",   Kind::TextBox, Twips(3120, 840, 1575, 360),   "",                 kEntry,     kLarge,  false, kCentred, true},
    {"Frame1",  Kind::Frame,   Twips(3360, 1680, 1455, 735),  "AM/PM",            kCaption,   kSmall,  false, kNone,    true},
    {"Label4",  Kind::Label,   Twips(720, 1440, 1215, 255),   "Alarm Set",        kCaption,   kSmall,  false, kLeft,    true},
    {"Label1",  Kind::Label,   Twips(720, 840, 1815, 375),    "",                 kClock,     kLarge,  true,  kCentred, true},
    {"Label8",  Kind::Label,   Twips(1200, 3240, 3015, 255),  "",                 kNoColours, kNoFont, false, kLeft,    false},
    {"Label7",  Kind::Label,   Twips(1200, 3240, 3015, 255),  "",                 kNoColours, kNoFont, false, kLeft,    false},
    {"Label6",  Kind::Label,   Twips(960, 3240, 3375, 495),   "",                 kNoColours, kNoFont, false, kLeft,    false},
    {"Image2",  Kind::Picture, Twips(2880, 2640, 1830, 450),  "Set Alarm",        kNoColours, kNoFont, false, kNone,    true},
    {"Image1",  Kind::Picture, Twips(600, 2640, 855, 420),    "Exit",             kNoColours, kNoFont, false, kNone,    true},
    {"Label2",  Kind::Label,   Twips(720, 1920, 1815, 375),   "",                 kAlarm,     kLarge,  true,  kCentred, true},
    {"Label5",  Kind::Label,   Twips(3120, 360, 1815, 255),   "Enter Alarm Time", kCaption,   kSmall,  false, kLeft,    true},
    {"Label3",  Kind::Label,   Twips(720, 360, 1215, 255),    "Current Time",     kCaption,   kSmall,  false, kLeft,    true},
    {"Label9",  Kind::Label,   Twips(600, 720, 2055, 615),    "",                 kPanel,     kNoFont, true,  kLeft,    true},
    {"Label10", Kind::Label,   Twips(3000, 720, 1815, 615),   "",                 kPanel,     kNoFont, true,  kLeft,    true},
    {"Label11", Kind::Label,   Twips(600, 1800, 2055, 615),   "",                 kPanel,     kNoFont, true,  kLeft,    true},
};

// The alert window's controls, top-most first; its labels are transparent.
constexpr Colours kWakeAt{kRed, kBlack, false};
// The last value demands that the label does not fill its background, though its palette must
// still name black.
constexpr Colours kFigures{kWhite, kBlack, false};
constexpr FontLook kWakeAtFont{"Arial", 36, true};
constexpr FontLook kFiguresFont{"Arial", 68.25, true};

// Row order is part of the expectation. "Label1(1)" covers y 352 to 512 and "Image1" y 488 to 516,
// so they overlap and the button has to come first. The brackets are simply part of the object
// name.
const Control kAlertControls[] = {
    {"Image1",    Kind::Picture, Twips(5400, 7320, 1080, 435), "Back",     kNoColours, kNoFont,      false, kNone,    true},
    {"Label2",    Kind::Label,   Twips(2880, 4200, 6135, 855), "Wake At:", kWakeAt,    kWakeAtFont,  false, kCentred, true},
    {"Label1(1)", Kind::Label,   Twips(1440, 5280, 8775, 2415), "",        kFigures,   kFiguresFont, false, kCentred, true},
    {"Label1(0)", Kind::Label,   Twips(1440, 1320, 8775, 2415), "",        kFigures,   kFiguresFont, false, kCentred, true},
};
// clang-format on

template <std::size_t N>
QStringList NamesOf(const Control (&controls)[N]) {
    // Rows are listed top-most first, so the result compares directly with StackingOrder(). That
    // comparison also fails on a widget missing from the table.
    QStringList names;
    for (const Control& control : controls) names << QString::fromLatin1(control.name);
    return names;
}

// Where the window's client area lies on the screen, compared with the centre.
void ExpectCentred(const QWidget& window, const QSize& clientSize) {
    // The available geometry leaves out task bars and the like, so the centre meant is that of the
    // usable area.
    const QRect available = window.screen()->availableGeometry();
    const QPoint offCentre = QRect(window.pos(), window.size()).center() - available.center();
    // The sum of both distances: off by 1 and 1 passes, by 2 and 1 fails. Integer centres round,
    // so an exact match is not asked for.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    // Only the width is compared, because the main window's height includes the menu bar. The
    // callers check heights themselves.
    EXPECT_EQ(window.size().width(), clientSize.width());
}

TEST_F(MainWindowTest, EveryControlLooksAsDesigned) {
    Start();
    // The controls are placed in the central widget, so their coordinates do not count the menu
    // bar.
    const QWidget* client = window->centralWidget();
    for (const Control& control : kMainControls) ExpectLooksLike(*client, control);
    EXPECT_EQ(StackingOrder(*client), NamesOf(kMainControls));

    // Every control is the client area's own: the option buttons lie on the
    // frame without belonging to it, and the window's black shows around them.
    EXPECT_TRUE(Find<QGroupBox>("Frame1")->children().isEmpty());
    EXPECT_EQ(client->palette().color(QPalette::Window), kBlack);
    EXPECT_TRUE(client->autoFillBackground());
    // The timer belongs to the alarm, not to a window; the fixture's Timer() looks for it there.
    EXPECT_EQ(Timer()->parent(), &program->Alarm());
}

TEST_F(MainWindowTest, TheWindowIsCentredResizableAndNeverMovesItsControls) {
    Start();
    window->show();
    // Position and layout are settled only once the window is on screen, so the geometry checks
    // have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brisvane "));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->centralWidget()->size(), QSize(366, 225));
    // Both are in window coordinates; equal bottoms mean that nothing, such as a status bar, lies
    // below the client area.
    EXPECT_EQ(window->centralWidget()->geometry().bottom(), window->rect().bottom());
    ExpectCentred(*window, QSize(366, 225));
    // With the next line: the designed width lies strictly between the limits, so the window can
    // both shrink and grow.
    EXPECT_LT(window->minimumSize().width(), 366);
    EXPECT_GT(window->maximumSize().width(), 366);

    QMap<QString, QRect> before;
    for (const Control& control : kMainControls) {
        before[QString::fromLatin1(control.name)] = Find<QWidget>(control.name)->geometry();
    }
    // One size larger and one smaller than the designed 366 by 225, so stretching and squeezing
    // are both tried.
    for (const QSize size : {QSize(700, 500), QSize(200, 120)}) {
        window->resize(size);
        // Lets pending resize and layout work run; without it a control that moves late could go
        // unnoticed.
        QCoreApplication::processEvents();
        for (const Control& control : kMainControls) {
            EXPECT_EQ(Find<QWidget>(control.name)->geometry(),
                      before[QString::fromLatin1(control.name)])
                << control.name;
        }
    }
}

TEST_F(MainWindowTest, TheMenuBarIsAsDesigned) {
    Start();
    struct Item {
        const char* name;
        const char* text;  // empty for a separator
    };
    struct Menu {
        const char* name;
        const char* title;
        std::vector<Item> items;
    };
    const std::vector<Menu> expected = {
        {"mnupref",
         "&Preferences",
         {{"mnump3", "Set MP3 Player..."}, {"space1", ""}, {"mnusong", "Set Wake-up Song..."}}},
        {"mnucred", "&Credits", {{"mnucredits", "Credtis..."}}},
        {"mnuhlep",
         "&Help",
         {{"mnuonline", "Online Help..."},
          {"sub2", ""},
          {"mnuquillon", "Quillon Inc. Homepage..."}}},
    };

    const QList<QAction*> titles = window->menuBar()->actions();
    // Must stop the test on a mismatch, since the loop indexes titles by the expected count. The
    // same holds for the items of each menu.
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].name);
        // Null when the entry in the menu bar is a plain action without a menu.
        QMenu* menu = titles[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(expected[m].name));
        EXPECT_EQ(menu->title(), QString::fromLatin1(expected[m].title));
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].items.size()));
        for (std::size_t i = 0; i < expected[m].items.size(); ++i) {
            const Item& want = expected[m].items[i];
            const QAction* item = items[static_cast<qsizetype>(i)];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(item->objectName(), QString::fromLatin1(want.name));
            // The empty text decides it: "space1" must be a separator, "mnump3" must not be one.
            EXPECT_EQ(item->isSeparator(), want.text[0] == '\0');
            EXPECT_EQ(item->text(), QString::fromLatin1(want.text));
            EXPECT_TRUE(item->shortcuts().isEmpty());
            EXPECT_FALSE(item->isCheckable());
            EXPECT_TRUE(item->isEnabled());
        }
    }
}

TEST_F(MainWindowTest, TheAlertWindowLooksAsDesigned) {
    Start();
    // Its first text makes the alert window, hidden.
    emit program->Alarm().alertLowerTextChanged(QString());
    // Looked up as a child of the main window, after closed alerts waiting for deletion are gone.
    ui::AlertWindow* alert = Alert();
    ASSERT_NE(alert, nullptr);
    for (const Control& control : kAlertControls) ExpectLooksLike(*alert, control);
    EXPECT_EQ(StackingOrder(*alert), NamesOf(kAlertControls));

    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Full Screen Alert "));
    EXPECT_FALSE(alert->windowIcon().isNull());
    // It is a top-level window although the main window is its parent, so it has its own title and
    // screen position yet is deleted with the main window.
    EXPECT_TRUE(alert->isWindow());
    EXPECT_EQ(alert->parent(), window);
    EXPECT_EQ(alert->palette().color(QPalette::Window), kBlack);
    // The alert has no menu bar, so here the whole window has the designed size.
    EXPECT_EQ(alert->size(), QSize(781, 573));
    ExpectCentred(*alert, QSize(781, 573));

    // "Back" takes the clicks on the bottom edge of the lower text.
    const QWidget* back = alert->findChild<QWidget*>(QStringLiteral("Image1"));
    // childAt() returns the top-most child at a point. The button's centre is at 395, 502, which
    // is also inside "Label1(1)", so with the wrong stacking the label would be returned.
    EXPECT_EQ(alert->childAt(back->geometry().center()), back);
}

}  // namespace
}  // namespace brisvane::testing
