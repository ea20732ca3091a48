// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's menus and the windows they open: one locator however
// often it is asked for, the saved values on a locator's first showing, the
// homepage command of both Help items, and a failed settings write that the
// program survives.

#include "locator_test_support.h"
#include "main_window_fixture.h"

#include "ui/windows/locator_window.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <ostream>

namespace brisvane::testing {
namespace {

using ui::LocatorWindow;

// The fields run Song, PlayerLocation, PlayerDir, PlayerFile. The location must equal folder plus
// file name, here "/opt/player/" + "play"; a pair that does not match it counts as no player set.
const SavedSettings kSaved{"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"};

class MainWindowMenuTest : public MainWindowTest {
protected:
    MainWindowMenuTest() {
        // The locators' lists open at the program's current directory.
        EXPECT_TRUE(QDir(browsed.path()).mkpath(QStringLiteral("My Music")));
        // Opening for writing is enough to create the file, empty; the failed-write test later
        // picks it from the song locator's file list.
        QFile song(MusicFolder() + QStringLiteral("/wake.mp3"));
        EXPECT_TRUE(song.open(QIODevice::WriteOnly));
        EXPECT_TRUE(QDir::setCurrent(MusicFolder()));
    }
    // The path is compared as text with the one a directory list reports. Where the temporary
    // folder is reached through a symbolic link, the current directory reads back resolved, so
    // this side must be resolved too.
    QString MusicFolder() const {
        return QDir(browsed.path()).canonicalPath() + QStringLiteral("/My Music");
    }

    // Opens the menu and chooses the item, as a user does.
    void ClickMenuItem(const char* menuName, const char* itemName) const {
        auto* menu = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr);
        QAction* item = Find<QAction>(itemName);
        ASSERT_NE(item, nullptr);
        // The menu opened by a click on its title in the menu bar, and the
        // item highlighted, as the pointer's hover does, and chosen with
        // Enter: on Qt 6.8's offscreen platform a synthetic click on a
        // popup menu's item reaches no item.
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu->isVisible()) << "Enter chose the item";
    }

    // Pending deletions run first, so a locator that "Back" has just closed is not counted. The
    // pointers hold only until the next deletion.
    QList<LocatorWindow*> Locators(const char* name) const {
        FlushDeletes();
        return window->findChildren<LocatorWindow*>(QString::fromLatin1(name));
    }

    // Reads the label and not Location(), so the tests check what the user sees.
    static QString LocationField(const LocatorWindow& locator) {
        return locator.findChild<QLabel*>(QStringLiteral("Label1"))->text();
    }

    QTemporaryDir browsed;
};

TEST_F(MainWindowMenuTest, TwoClicksOnSetMp3PlayerGiveOnePlayerLocator) {
    Start();
    window->show();
    ClickMenuItem("mnupref", "mnump3");
    ClickMenuItem("mnupref", "mnump3");

    const QList<LocatorWindow*> players = Locators("Form3");
    ASSERT_EQ(players.size(), 1);
    EXPECT_TRUE(players[0]->isVisible());
    EXPECT_EQ(Locators("Form4").size(), 1) << "the song locator, made hidden at start-up";
}

TEST_F(MainWindowMenuTest, TheLocatorsShowTheSavedValuesEachTimeTheyAreMade) {
    WriteSettings(kSaved);
    Start();
    window->show();

    // Both made hidden at start-up, the song locator first.
    const QObjectList made = window->children();
    const QList<LocatorWindow*> song = Locators("Form4"), player = Locators("Form3");
    ASSERT_EQ(song.size(), 1);
    ASSERT_EQ(player.size(), 1);
    EXPECT_LT(made.indexOf(song[0]), made.indexOf(player[0]));
    EXPECT_FALSE(song[0]->isVisible());
    EXPECT_FALSE(player[0]->isVisible());

    const struct {
        const char* item;
        const char* form;
        const char* saved;
    } locators[] = {{"mnusong", "Form4", "/music/wake.mp3"},
                    {"mnump3", "Form3", "/opt/player/play"}};
    for (const auto& locator : locators) {
        SCOPED_TRACE(locator.form);
        ClickMenuItem("mnupref", locator.item);
        LocatorWindow* first = Locators(locator.form).value(0);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->isVisible());
        EXPECT_EQ(LocationField(*first), QString::fromLatin1(locator.saved));

        // "Back" discards it; the next one shows the saved value again, at the
        // current directory.
        Click(first->findChild<QWidget*>(QStringLiteral("Image2")));
        EXPECT_TRUE(Locators(locator.form).isEmpty());
        ClickMenuItem("mnupref", locator.item);
        LocatorWindow* fresh = Locators(locator.form).value(0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->isVisible());
        EXPECT_EQ(LocationField(*fresh), QString::fromLatin1(locator.saved));
        EXPECT_EQ(fresh->findChild<ui::DirectoryList*>()->Path(), MusicFolder());
    }
    EXPECT_EQ(State().SongPath, kSaved.Song);
    EXPECT_EQ(State().PlayerFile, kSaved.PlayerFile);
}

struct HelpCase {
    const char* name;
    const char* item;
    bool browserStarts;
};

// GoogleTest finds this by argument type and uses it to show the parameter by its name.
void PrintTo(const HelpCase& help, std::ostream* out) { *out << help.name; }

class HelpMenuTest : public MainWindowMenuTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpMenuTest, OpensTheHomepagesIndexOnceAndReportsABrowserThatCannotStart) {
    browserStarts = GetParam().browserStarts;
    Start();
    window->show();
    // Started here so that the closing check on a running timer has something to prove.
    Timer()->start();
    ClickMenuItem("mnuhlep", GetParam().item);

    const QString index = QStringLiteral("https://brisvane.example.org/index.html");
    // Comparing the whole list checks the address and the count together. The attempt is recorded
    // even when the browser cannot start.
    EXPECT_EQ(opened, QStringList{index});
    if (GetParam().browserStarts) {
        EXPECT_TRUE(messages.shown.isEmpty());
    } else {
        EXPECT_EQ(
            messages.shown,
            QStringList{QStringLiteral("Could not open ") + index +
                        QStringLiteral(" in a web browser: no web browser could be started.")});
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Timer()->isActive());
}

// Each item runs with and without a browser. The names become part of the test names, so they must
// be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(HelpItems, HelpMenuTest,
                         ::testing::Values(HelpCase{"OnlineHelp", "mnuonline", true},
                                           HelpCase{"Homepage", "mnuquillon", true},
                                           HelpCase{"OnlineHelpWithoutBrowser", "mnuonline", false},
                                           HelpCase{"HomepageWithoutBrowser", "mnuquillon", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowMenuTest, ASettingsWriteThatFailsIsReportedAndTheProgramGoesOn) {
    // A regular file stands where the settings folder should be.
    const std::filesystem::path folder = settingsFolder.path().toStdString() + "/brisvane";
    {
        QFile blocker(QString::fromStdString(folder.string()));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const SettingsStore unwritable(folder);
    services.settings = &unwritable;
    Start();
    window->show();
    Timer()->start();
    clock.Set(At(6, 0));
    SetAlarm(QStringLiteral("7:00"));

    ClickMenuItem("mnupref", "mnusong");
    LocatorWindow* song = Locators("Form4").value(0);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(ClickFile(*song->findChild<ui::FileList*>(), QStringLiteral("wake.mp3")));
    Click(song->findChild<QWidget*>(QStringLiteral("Image3")));

    // The report names the file and the system's reason.
    ASSERT_EQ(messages.shown.size(), 1);
    const QString report = messages.shown.front();
    const QString file = QString::fromStdString((folder / kSongFile).string());
    EXPECT_TRUE(report.startsWith(QStringLiteral("Could not write the settings file ") + file +
                                  QStringLiteral(": ")))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(u"Not a directory") || report.endsWith(u"File exists"))
        << report.toStdString();

    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(State().AlarmTime, At(7, 0));
    EXPECT_EQ(State().SongPath, "") << "the alarm keeps the song the files still hold";
    EXPECT_EQ(Locators("Form4").value(0), song);
    EXPECT_TRUE(song->isVisible());
    EXPECT_TRUE(window->isVisible());

    // The program goes on: the alarm still rings at its time.
    clock.Set(At(7, 0, 1));
    FireTimer();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(launcher.launches.size(), 1u);
}

}  // namespace
}  // namespace brisvane::testing
