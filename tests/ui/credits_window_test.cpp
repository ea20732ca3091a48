// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The credits window and the homepage command that its link, "Online Help..."
// and "Quillon Inc. Homepage..." run.

#include "ui/windows/credits_window.h"
#include "font_families.h"
#include "locator_test_support.h"
#include "ui/windows/homepage.h"

#include <QFontInfo>
#include <QLabel>

#include <memory>

namespace brisvane::testing {
namespace {

// Each test builds and shows a fresh credits window, finds its controls by object name and drives
// them with clicks. What follows is read back from the window and from the records kept for the
// test: mainShown_ for the main window callback, opened for addresses and messages.shown for
// reports. The homepage command runs both by a click on the link and by a direct call, with the
// same address and report expected either way. A browser that fails at once and an opener that
// gives up later are separate tests, since the second report comes after the click has returned.
const QString kIndex = QStringLiteral("https://brisvane.example.org/index.html");

class CreditsWindowTest : public LocatorTestBase {
protected:
    // The base's set-up comes first, so that it is complete before the window is built on
    // services.
    void SetUp() override {
        LocatorTestBase::SetUp();
        window_ = std::make_unique<ui::CreditsWindow>(
            services, [this] { ++mainShown_; }, nullptr);
        window_->show();
    }

    // The search matches type as well as name, so a control of another class gives nullptr just as
    // a missing one does. Ask for QWidget where the class does not matter, as for the pictures.
    template <typename Widget = QLabel>
    Widget* Find(const char* name) const {
        return window_->findChild<Widget*>(QString::fromUtf8(name));
    }

    // A member of the derived fixture goes before the base's members do, and a test may also reset
    // it early to destroy the window.
    std::unique_ptr<ui::CreditsWindow> window_;
};

TEST_F(CreditsWindowTest, ControlsInPlaceStackedAsListedWithTheirLook) {
    EXPECT_EQ(window_->objectName(), u"Form5");
    EXPECT_EQ(window_->windowTitle(), u"Brisvane Credits");
    EXPECT_EQ(window_->size(), QSize(340, 278));
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_EQ(window_->palette().color(QPalette::Window), QColor(0, 0, 0));

    const QColor black(0, 0, 0), white(255, 255, 255), blue(0, 0, 255);
    // Top-most first.
    const struct {
        const char* name;
        QRect pixels;
        const char* text;  // nullptr for the pictures
        // Zero skips the font, alignment and colour checks: the empty Label1 has only its place
        // and text checked here.
        qreal points;
        bool italic;
        QColor colour;
    } controls[] = {
        {"Label3", {32, 176, 265, 17}, "For Updates And Help Goto:", 12, true, blue},
        {"Label2", {32, 200, 273, 17}, "https://brisvane.example.org/", 9.75, false, white},
        {"Image3", {32, 144, 266, 26}, nullptr, 0, false, {}},
        {"Image2", {128, 240, 72, 29}, nullptr, 0, false, {}},
        {"Image1", {72, 24, 184, 113}, nullptr, 0, false, {}},
        {"Label1", {16, 16, 305, 209}, "", 0, false, {}},
    };
    // QObject keeps children in the order they were added, and for widgets raise() and lower()
    // move them within it, so a later index lies further up.
    const QObjectList stacking = window_->children();  // bottom-most first
    // Starts one past the last index, so the first control passes at any place. With six children,
    // Label3 at 5 is below 6, then Label2 at 4 is below 5, and so on down.
    qsizetype above = stacking.size();
    // Twice the designed 340 by 278. The geometry is compared only after this, so a layout that
    // moved or stretched the controls with the window would fail.
    window_->resize(680, 556);
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        QWidget* widget = Find<QWidget>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.pixels);
        EXPECT_LT(stacking.indexOf(widget), above);
        above = stacking.indexOf(widget);
        if (control.text == nullptr) continue;  // a picture
        const auto* label = qobject_cast<QLabel*>(widget);
        ASSERT_NE(label, nullptr);
        { EXPECT_EQ(label->text(), QString::fromUtf8(control.text)); }
        if (control.points > 0) {
            // QFontInfo names the font the system really uses, while QFont would only repeat the
            // family that was asked for.
            EXPECT_EQ(QFontInfo(label->font()).family(), testing::kArialStandIn)
                << "Arial or its metric twin";
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), control.points);
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().italic(), control.italic);
            EXPECT_EQ(label->alignment(), Qt::AlignCenter);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), control.colour);
            EXPECT_EQ(label->palette().color(QPalette::Window), black);
        }
    }
}

TEST_F(CreditsWindowTest, ThePanelIsBlackWithASingleBorder) {
    const QLabel* panel = Find("Label1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0, 0, 0));
    // A child widget paints its own background only with this flag set; the black in its palette
    // alone would not show.
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->frameShape(), QFrame::Box);
    EXPECT_EQ(panel->frameShadow(), QFrame::Plain);
    EXPECT_EQ(panel->lineWidth(), 1);
}

TEST_F(CreditsWindowTest, TheLinkIsPlainTextWithTheOrdinaryPointer) {
    const QLabel* link = Find("Label2");
    ASSERT_NE(link, nullptr);
    // The format is checked because the text alone would compare equal even if the label were set
    // to interpret markup.
    EXPECT_EQ(link->textFormat(), Qt::PlainText);
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(link->toolTip().isEmpty());
    EXPECT_FALSE(link->font().underline());
}

// The homepage command, from the credits link or from a Help menu item.
enum class Trigger { CreditsLink, HelpMenuCommand };

// The messages are the whole list expected after the trigger, so an empty list means that nothing
// may be reported.
struct HomepageCase {
    const char* name;
    Trigger trigger;
    bool browserStarts;
    QStringList messages;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name instead of
// its raw bytes.
void PrintTo(const HomepageCase& homepageCase, std::ostream* out) { *out << homepageCase.name; }

// Inheriting the window fixture means the credits window is up in the Help menu cases too.
class HomepageCommandTest : public CreditsWindowTest,
                            public ::testing::WithParamInterface<HomepageCase> {};

TEST_P(HomepageCommandTest, OpensTheHomepagesIndexAndReportsABrowserThatCannotStart) {
    browserStarts = GetParam().browserStarts;
    if (GetParam().trigger == Trigger::CreditsLink) {
        QTest::mouseClick(Find("Label2"), Qt::LeftButton);
    } else {
        ui::RunHomepageCommand(nullptr, services);
    }

    // The attempt is recorded once whether or not the browser starts. The address includes the
    // index page, which the link's own text leaves out.
    EXPECT_EQ(opened, QStringList{kIndex});
    EXPECT_EQ(messages.shown, GetParam().messages);
    EXPECT_TRUE(window_->isVisible());
}

// Must stay below kIndex: namespace-scope objects in one file are initialised in the order they
// are defined.
const QString kNoBrowser = QStringLiteral("Could not open ") + kIndex +
                           QStringLiteral(" in a web browser: no web browser could be started.");

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Homepage, HomepageCommandTest,
    ::testing::Values(
        HomepageCase{"CreditsLink", Trigger::CreditsLink, true, {}},
        HomepageCase{"HelpMenuCommand", Trigger::HelpMenuCommand, true, {}},
        HomepageCase{"CreditsLinkWithoutBrowser", Trigger::CreditsLink, false, {kNoBrowser}},
        HomepageCase{
            "HelpMenuCommandWithoutBrowser", Trigger::HelpMenuCommand, false, {kNoBrowser}}),
    [](const auto& info) { return std::string(info.param.name); });

// The desktop's opener started, and only later said it found no browser:
// the report comes then, also when the credits window has closed meanwhile.
TEST_F(CreditsWindowTest, AnOpenerThatGivesUpLaterIsReportedThen) {
    // The pass that destroys the window has to come last, as nothing builds it again within the
    // test.
    for (const bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "credits closed meanwhile" : "credits still open");
        // Drops the first pass's report, which would otherwise fail the check for silence after
        // the second click.
        messages.shown.clear();
        window_->show();
        QTest::mouseClick(Find("Label2"), Qt::LeftButton);
        EXPECT_TRUE(messages.shown.isEmpty());
        // Stops here if the click left no callback behind, before the call below relies on it.
        ASSERT_TRUE(openerGivesUp);
        if (closedMeanwhile) window_.reset();

        openerGivesUp(QStringLiteral("xdg-open found no web browser (exit status 3)"));
        // The opener's reason is set after the colon and the full stop is added to it, so the
        // reason itself comes without one.
        EXPECT_EQ(messages.shown,
                  QStringList{QStringLiteral("Could not open ") + kIndex +
                              QStringLiteral(" in a web browser: xdg-open found no web browser "
                                             "(exit status 3).")});
    }
}

TEST_F(CreditsWindowTest, BackClosesAndShowsTheMainWindow) {
    QTest::mouseClick(Find<QWidget>("Image2"), Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, 1);
    // Tells the two clickable controls apart: leaving by the picture must not run the homepage
    // command.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CreditsWindowTest, TheCloseBoxShowsNothingAfterwards) {
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    // Only the picture button runs the callback; closing by the window's own means leaves the
    // count at zero.
    EXPECT_EQ(mainShown_, 0);
}

}  // namespace
}  // namespace brisvane::testing
