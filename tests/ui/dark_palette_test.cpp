// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Under a dark desktop palette every text stays readable: wherever a window
// sets a control's background, the text on it contrasts with it.

#include "every_window.h"

#include "ui/widgets/readable_colours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <set>
#include <utility>

namespace brisvane::testing {
namespace {

// A dark desktop theme: light text on dark grounds.
QPalette DarkPalette() {
    const QColor window(53, 53, 53), base(35, 35, 35), light(238, 238, 238);
    QPalette dark;
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // bare braces after it are converted to that type.
    for (const auto& [role, colour] : {std::pair{QPalette::Window, window},
                                       {QPalette::WindowText, light},
                                       {QPalette::Base, base},
                                       {QPalette::AlternateBase, window},
                                       {QPalette::Text, light},
                                       {QPalette::Button, window},
                                       {QPalette::ButtonText, light},
                                       {QPalette::ToolTipBase, base},
                                       {QPalette::ToolTipText, light},
                                       {QPalette::PlaceholderText, QColor(150, 150, 150)},
                                       {QPalette::Highlight, QColor(42, 130, 218)},
                                       {QPalette::HighlightedText, base},
                                       {QPalette::Light, QColor(90, 90, 90)},
                                       {QPalette::Midlight, QColor(70, 70, 70)},
                                       {QPalette::Mid, QColor(40, 40, 40)},
                                       {QPalette::Dark, QColor(25, 25, 25)},
                                       {QPalette::Shadow, QColor(0, 0, 0)}}) {
        // Without a colour group, setColor sets the role for the active, inactive and disabled
        // groups alike.
        dark.setColor(role, colour);
    }
    return dark;
}

class DarkPaletteTest : public EveryWindowTest {
protected:
    // The palette changes before a test opens its windows, so they are built under the dark
    // colours instead of being switched to them later.
    DarkPaletteTest() { QApplication::setPalette(DarkPalette()); }
    ~DarkPaletteTest() override {
        // The order matters: the pointer is cleared before the program goes, pending deletions are
        // then carried out, and only after that does the old palette return, so the windows do not
        // live through a palette change.
        window = nullptr;
        program.reset();
        FlushDeletes();
        QApplication::setPalette(original_);
    }

private:
    // Initialised before the constructor's body runs, and so holds the palette from before the
    // dark one is set.
    const QPalette original_ = QApplication::palette();
};

// A text the window shows and the ground it is drawn on.
struct TextOnGround {
    QString where;
    QColor text;
    QColor ground;
};

// Walks from the widget up to its window, which is tested as well before the walk stops. Going
// further would credit a window with colours set on the one that owns it. Text for which this is
// false is drawn in the desktop's own pairing and is left out.
bool SetsColours(const QWidget& widget) {
    for (const QWidget* each = &widget; each != nullptr; each = each->parentWidget()) {
        if (each->testAttribute(Qt::WA_SetPalette)) return true;
        if (each->isWindow()) break;
    }
    return false;
}

// The drive, directory and file lists take the desktop's colours whole.
bool InsideAList(const QWidget& widget) {
    // The widget itself counts, and the window does not: an entry box inside a combo box is left
    // out through its parent.
    for (const QWidget* each = &widget; each != nullptr && !each->isWindow();
         each = each->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(each) ||
            qobject_cast<const QComboBox*>(each)) {
            return true;
        }
    }
    return false;
}

bool ShowsText(const QWidget& widget) {
    // A label that holds a picture has no text to read. One with neither picture nor text still
    // counts as text.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->pixmap().isNull();
    return qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QGroupBox*>(&widget);
}

// What lies under a widget's text: an entry box paints its base, any other
// control the ground of the nearest one, itself included, that paints one.
QColor GroundOf(const QWidget& widget, QPalette::ColorGroup group) {
    if (qobject_cast<const QLineEdit*>(&widget))
        return widget.palette().color(group, QPalette::Base);
    // The climb ends at the window at the latest, so parentWidget() is not followed past it. The
    // role is asked of the widget where the climb ended, since that one paints the ground.
    const QWidget* each = &widget;
    while (!each->isWindow() && !each->autoFillBackground()) each = each->parentWidget();
    return each->palette().color(group, each->backgroundRole());
}

QColor TextColourOf(const QWidget& widget, QPalette::ColorGroup group) {
    // Pairs with GroundOf: an entry box draws Text on Base, other controls their foreground role
    // on the ground found. Both must be asked for the same colour group.
    const QPalette::ColorRole role =
        qobject_cast<const QLineEdit*>(&widget) ? QPalette::Text : widget.foregroundRole();
    return widget.palette().color(group, role);
}

std::vector<TextOnGround> TextsOn(QWidget& window) {
    std::vector<TextOnGround> texts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren also descends into windows owned by this one, as the main window owns the
        // others, so their controls are skipped here and taken on their own window's turn. Hidden
        // controls are skipped too.
        if (widget->window() != &window || !widget->isVisibleTo(&window)) continue;
        if (!ShowsText(*widget) || !SetsColours(*widget) || InsideAList(*widget)) continue;
        // A palette can differ between a window in front and one behind, so each text gives two
        // entries. The disabled group is not looked at.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // The test below takes this string apart, so keep the form: window, space, control,
            // space, group, as in "Form1 Text1 (active)".
            texts.push_back({window.objectName() + u' ' + widget->objectName() +
                                 (group == QPalette::Active ? QStringLiteral(" (active)")
                                                            : QStringLiteral(" (inactive)")),
                             TextColourOf(*widget, group), GroundOf(*widget, group)});
        }
    }
    return texts;
}

TEST_F(DarkPaletteTest, EveryTextOnAGroundAWindowSetsContrastsWithIt) {
    // Two of the design's own pairs are fixed colours, the same on every
    // palette, and below the ratio: the red alarm display on white (4.0:1)
    // and the blue caption on the credits window's black (2.4:1).
    const std::set<QString> designPairs{QStringLiteral("Form1 Label2"),
                                        QStringLiteral("Form5 Label3")};
    // Counts only the pairs held to the ratio. Without it, the loops would pass just as well if
    // they found no text at all.
    std::size_t checked = 0;
    bool sawEntry = false;
    for (QWidget* each : OpenEveryWindow()) {
        for (const TextOnGround& text : TextsOn(*each)) {
            SCOPED_TRACE(text.where.toStdString());
            // Noted so that the alarm entry box cannot drop out of the search unseen.
            sawEntry = sawEntry || text.where.startsWith(QStringLiteral("Form1 Text1"));
            // Takes the first two words, so "Form1 Label2 (active)" and "Form1 Label2 (inactive)"
            // both match "Form1 Label2". Object names must therefore hold no spaces.
            if (designPairs.count(text.where.section(u' ', 0, 1)) != 0) {
                // The exemption holds for the design's pure red and blue only; another colour on
                // these labels fails here.
                EXPECT_TRUE(text.text == QColor(255, 0, 0) || text.text == QColor(0, 0, 255));
                continue;
            }
            ++checked;
            EXPECT_GE(ui::ContrastRatio(text.text, text.ground), ui::kReadableContrast)
                << "text " << text.text.name().toStdString() << " on "
                << text.ground.name().toStdString();
        }
    }
    EXPECT_TRUE(sawEntry);
    // Each text counts twice, once per group, so passing takes at least 21 texts.
    EXPECT_GT(checked, 40u) << "every window's texts were looked at";
}

TEST(ContrastRatioTest, FollowsTheGuidelinesFormula) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance. Black and white give
    // 1.05 / 0.05 = 21; blue, at 0.0722, gives 0.1222 / 0.05 = 2.44 on black.
    const struct {
        QColor first, second;
        double ratio;
    } cases[] = {{Qt::black, Qt::white, 21.0},
                 {Qt::white, Qt::white, 1.0},
                 {QColor(255, 0, 0), Qt::white, 4.0},
                 {QColor(0, 0, 255), Qt::black, 2.44},
                 {QColor(118, 118, 118), Qt::white, 4.54}};
    for (const auto& each : cases) {
        EXPECT_NEAR(ui::ContrastRatio(each.first, each.second), each.ratio, 0.01);
        // Swapping the colours must not change the result, so callers need not know which is
        // lighter.
        EXPECT_NEAR(ui::ContrastRatio(each.second, each.first), each.ratio, 0.01);
    }
}

TEST(ReadableTextOnTest, KeepsAReadableColourAndReplacesAnUnreadableOne) {
    // The ground is the first argument and the wanted text colour the second. Dark grey on white
    // is readable and comes back unchanged.
    EXPECT_EQ(ui::ReadableTextOn(Qt::white, QColor(40, 40, 40)), QColor(40, 40, 40));
    EXPECT_EQ(ui::ReadableTextOn(Qt::white, QColor(238, 238, 238)), QColor(Qt::black));
    // Two near-equal dark greys: the replacement is white here and black on the white ground
    // above, so it depends on the ground.
    EXPECT_EQ(ui::ReadableTextOn(QColor(53, 53, 53), QColor(60, 60, 60)), QColor(Qt::white));
}

}  // namespace
}  // namespace brisvane::testing
