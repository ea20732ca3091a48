// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The locators as a user drives them: the lists over a folder tree, the
// location field, "Ok", "Back" and the close box.

#include "locator_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTreeView>

#include <ostream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace brisvane::testing {
namespace {

using ui::LocatorKind;
using Files = std::map<std::string, std::string>;

class LocatorWindowTest : public LocatorWindowFixture {
protected:
    // The values a run had before the window opened.
    void GiveStateEarlierValues() {
        state_.SongPath = "/old/song.mp3";
        state_.PlayerDir = "/old/";
        state_.PlayerFile = "oldplayer";
    }
};

// Which files each list offers: upper-case endings count, other files,
// directories and non-executables do not, a link to a program does.
struct ListingCase {
    const char* name;
    LocatorKind kind;
    const char* startIn;
    QStringList listed;
};

void PrintTo(const ListingCase& listing, std::ostream* out) { *out << listing.name; }

class LocatorListingTest : public LocatorWindowTest,
                           public ::testing::WithParamInterface<ListingCase> {};

TEST_P(LocatorListingTest, ListsNothingUntilShownThenTheMatchingFilesOfTheCurrentDirectory) {
    ui::LocatorWindow& window = Make(GetParam().kind, GetParam().startIn);
    // Made hidden at start-up, a locator must cost nearly nothing: no controls yet,
    // and no directory listed or watched.
    EXPECT_TRUE(window.findChildren<QObject*>().isEmpty());
    EXPECT_EQ(window.Location(), "SAVED");

    window.show();
    EXPECT_EQ(Directories().Path(), Path(GetParam().startIn));
    EXPECT_EQ(FileNames().Path(), Path(GetParam().startIn));
    EXPECT_TRUE(WaitForListing(FileNames(), GetParam().listed))
        << ListedFiles(FileNames()).join(u',').toStdString();
    EXPECT_EQ(window.Location(), "SAVED");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LocatorListingTest,
    ::testing::Values(ListingCase{"PlayerListsExecutables",
                                  LocatorKind::Player,
                                  "players",
                                  {QStringLiteral("player"), QStringLiteral("player-link")}},
                      ListingCase{"SongListsMp3FilesWhateverTheCase",
                                  LocatorKind::Song,
                                  "My Music",
                                  {QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}}),
    [](const auto& info) { return info.param.name; });

// A screen reader counts the files of the listed folder as the list's items,
// an empty folder as none, and a file that arrives while the window is open.
TEST_F(LocatorWindowTest, AScreenReaderFindsTheListedFilesAsTheFileListsItems) {
    Open(LocatorKind::Song, "My Music");
    ASSERT_TRUE(
        WaitForListing(FileNames(), {QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}));
    const auto items = [this] {
        QStringList names;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&FileNames());
        for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            names << (item != nullptr ? item->text(QAccessible::Name) : QStringLiteral("(none)"));
        }
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    EXPECT_EQ(items(), (QStringList{QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}));

    WriteFile(QStringLiteral("My Music/another.mp3"), false);
    EXPECT_TRUE(WaitForListing(
        FileNames(),
        {QStringLiteral("another.mp3"), QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}));
    EXPECT_EQ(items().size(), 3);

    Open(LocatorKind::Song, "players/old versions");
    EXPECT_EQ(FileNames().Path(), Path("players/old versions"));
    EXPECT_EQ(items(), QStringList());
}

TEST_F(LocatorWindowTest, PlayerOkStoresTheClickedProgramAndWritesItsThreeFiles) {
    Open(LocatorKind::Player, "players");
    GiveStateEarlierValues();

    // The link is listed under its own name; the location shows where it leads.
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player-link")));
    EXPECT_EQ(window_->Location(), Path("players/player").toStdString());
    EXPECT_TRUE(SettingsFiles().empty()) << "a click alone stores nothing";

    Ok();
    const std::string players = Path("players").toStdString();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", players + "/player\r\n"},
                                      {"mp3dir.txt", players + "/\r\n"},
                                      {"mp3file.txt", "player-link\r\n"}}));
    EXPECT_EQ(state_.PlayerDir, players + "/");
    EXPECT_EQ(state_.PlayerFile, "player-link");
    EXPECT_EQ(state_.SongPath, "/old/song.mp3");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(LocatorWindowTest, SongOkStoresTheClickedSongFromADirectoryWithSpaces) {
    Open(LocatorKind::Song, "My Music");
    GiveStateEarlierValues();

    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("SONG.MP3")));
    EXPECT_EQ(window_->Location(), Path("My Music/SONG.MP3").toStdString());

    Ok();
    const std::string song = Path("My Music/SONG.MP3").toStdString();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3song.txt", song + "\r\n"}}));
    EXPECT_EQ(state_.SongPath, song);
    EXPECT_EQ(state_.PlayerDir, "/old/");
    EXPECT_EQ(state_.PlayerFile, "oldplayer");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(LocatorWindowTest, OkAfterMovingToAnotherDirectoryStillStoresTheClickedFile) {
    Open(LocatorKind::Player, "players");
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player")));

    // A double-click on the parent directory makes it the path; the file list follows.
    const QModelIndex parent = DirectoryEntry(Directories(), root_);
    ASSERT_TRUE(parent.isValid());
    DoubleClick(Directories(), parent);
    ASSERT_EQ(Directories().Path(), root_);
    EXPECT_EQ(FileNames().Path(), root_);
    EXPECT_TRUE(FileNames().FileName().isEmpty());

    Ok();
    const std::string players = Path("players").toStdString();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", players + "/player\r\n"},
                                      {"mp3dir.txt", players + "/\r\n"},
                                      {"mp3file.txt", "player\r\n"}}));
    EXPECT_EQ(state_.PlayerDir, players + "/");
    EXPECT_EQ(state_.PlayerFile, "player");
}

TEST_F(LocatorWindowTest, TheDirectoryListOpensDownToTheCurrentDirectoryInView) {
    Open(LocatorKind::Song, "My Music");
    ui::DirectoryList& tree = Directories();
    auto* files = tree.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);

    // The drive's own listing arrives after the window shows and is sorted
    // after that, which moves the rows down; the current directory must
    // still be in view once both have happened.
    QStringList events;
    QObject::connect(
        files, &QFileSystemModel::directoryLoaded, &tree,
        [&](const QString& directory) { events << QStringLiteral("loaded ") + directory; });
    QObject::connect(tree.model(), &QAbstractItemModel::layoutChanged, &tree,
                     [&] { events << QStringLiteral("sorted"); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const qsizetype loaded = events.indexOf(QStringLiteral("loaded /"));
            return loaded >= 0 && events.indexOf(QStringLiteral("sorted"), loaded) > loaded;
        },
        10000))
        << events.join(u", ").toStdString();

    const QModelIndex current = tree.currentIndex();
    EXPECT_EQ(current.data(QFileSystemModel::FilePathRole).toString(), Path("My Music"));
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualRect(current)))
        << tree.visualRect(current).y();
}

TEST_F(LocatorWindowTest, EnterOnADirectoryMakesItThePath) {
    Open(LocatorKind::Song, "players");
    const QModelIndex music = DirectoryEntry(Directories(), Path("My Music"));
    ASSERT_TRUE(music.isValid());
    Directories().setCurrentIndex(music);
    QTest::keyClick(&Directories(), Qt::Key_Return);

    EXPECT_EQ(Directories().Path(), Path("My Music"));
    EXPECT_TRUE(
        WaitForListing(FileNames(), {QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}));
}

#ifndef _WIN32
// For root, whom no permission stops: the system's access check goes by the
// real user, here "nobody" for as long as this lives.
class AccessCheckedAsAnotherUser {
public:
    AccessCheckedAsAnotherUser() {
        if (::geteuid() == 0) {
            EXPECT_EQ(::setreuid(65534, 0), 0);
        }
    }
    ~AccessCheckedAsAnotherUser() {
        if (::geteuid() == 0) {
            EXPECT_EQ(::setreuid(realUser_, 0), 0);
        }
    }
    AccessCheckedAsAnotherUser(const AccessCheckedAsAnotherUser&) = delete;
    AccessCheckedAsAnotherUser& operator=(const AccessCheckedAsAnotherUser&) = delete;

private:
    const uid_t realUser_ = ::getuid();
};

// A directory the user may not list, or may not enter, is not gone into: the
// lists stay where they were.
TEST_F(LocatorWindowTest, EnterOnADirectoryThatCannotBeOpenedKeepsThePath) {
    const struct {
        const char* name;
        QFile::Permissions permissions;
    } locked[] = {
        {"cannot list", QFile::WriteOwner | QFile::ExeOwner},
        {"cannot enter", QFile::ReadOwner | QFile::WriteOwner},
    };
    for (const auto& directory : locked) {
        ASSERT_TRUE(QDir(root_).mkpath(Path("My Music/") + QString::fromUtf8(directory.name)));
        ASSERT_TRUE(QFile::setPermissions(Path("My Music/") + QString::fromUtf8(directory.name),
                                          directory.permissions));
    }
    // The tree is open to the other user as well.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    for (const char* folder : {"", "My Music", "My Music/folder.mp3"}) {
        ASSERT_TRUE(QFile::setPermissions(Path(folder), open));
    }
    const AccessCheckedAsAnotherUser asAnotherUser;
    Open(LocatorKind::Song, "My Music");
    const auto enter = [this](const char* name) {
        const QModelIndex entry =
            DirectoryEntry(Directories(), Path("My Music/") + QString::fromUtf8(name));
        ASSERT_TRUE(entry.isValid());
        Directories().setCurrentIndex(entry);
        QTest::keyClick(&Directories(), Qt::Key_Return);
    };
    for (const auto& directory : locked) {
        SCOPED_TRACE(directory.name);
        enter(directory.name);
        EXPECT_EQ(Directories().Path(), Path("My Music"));
        EXPECT_EQ(FileNames().Path(), Path("My Music"));
    }
    enter("folder.mp3");
    EXPECT_EQ(Directories().Path(), Path("My Music/folder.mp3")) << "an open one is gone into";
}
#endif

// Leaving without a file clicked in this showing: nothing is stored or written.
enum class Leave { OkWithoutClick, Back, CloseBox };

struct LeaveCase {
    const char* name;
    LocatorKind kind;
    Leave leave;
    int mainShown;  // the close box shows nothing afterwards
};

void PrintTo(const LeaveCase& leave, std::ostream* out) { *out << leave.name; }

class LocatorLeaveTest : public LocatorWindowTest,
                         public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LocatorLeaveTest, WritesNothingAndKeepsTheRunsChoice) {
    Open(GetParam().kind, GetParam().kind == LocatorKind::Player ? "players" : "My Music");
    GiveStateEarlierValues();

    switch (GetParam().leave) {
        case Leave::OkWithoutClick:
            Ok();
            break;
        case Leave::Back:
            Back();
            break;
        case Leave::CloseBox:
            window_->close();
            break;
    }

    EXPECT_TRUE(SettingsFiles().empty());
    EXPECT_EQ(state_.SongPath, "/old/song.mp3");
    EXPECT_EQ(state_.PlayerDir, "/old/");
    EXPECT_EQ(state_.PlayerFile, "oldplayer");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, GetParam().mainShown);
}

INSTANTIATE_TEST_SUITE_P(
    Leave, LocatorLeaveTest,
    ::testing::Values(LeaveCase{"PlayerOkWithoutClick", LocatorKind::Player, Leave::OkWithoutClick,
                                1},
                      LeaveCase{"PlayerBack", LocatorKind::Player, Leave::Back, 1},
                      LeaveCase{"PlayerCloseBox", LocatorKind::Player, Leave::CloseBox, 0},
                      LeaveCase{"SongOkWithoutClick", LocatorKind::Song, Leave::OkWithoutClick, 1},
                      LeaveCase{"SongBack", LocatorKind::Song, Leave::Back, 1},
                      LeaveCase{"SongCloseBox", LocatorKind::Song, Leave::CloseBox, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(LocatorWindowTest, AFailedWriteIsReportedAndTheWindowStaysOpenToTryAgain) {
    // The player directory's file cannot be replaced while a directory stands in its way.
    const QString blocker = QDir(settingsFolder.path()).filePath(QStringLiteral("mp3dir.txt"));
    ASSERT_TRUE(QDir().mkpath(blocker));
    Open(LocatorKind::Player, "players");
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player")));

    Ok();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"mp3dir.txt"))
        << messages.shown.front().toStdString();
    // The player is one choice: none of its three files was written.
    EXPECT_TRUE(SettingsFiles().empty());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(mainShown_, 0);

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    Ok();
    EXPECT_EQ(SettingsFiles().size(), 3u);
    EXPECT_EQ(SettingsFiles()["mp3file.txt"], "player\r\n");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, 1);
}

// The main window hands the saved values over at start-up only. A locator
// made again after "Ok" shows what was saved, and "Ok" there with nothing
// picked stores nothing.
TEST_F(LocatorWindowTest, ALocatorMadeAgainShowsTheSavedLocation) {
    const struct {
        LocatorKind kind;
        const char* folder;
        const char* file;
        const char* settingsFile;
    } cases[] = {{LocatorKind::Song, "My Music", "SONG.MP3", "mp3song.txt"},
                 {LocatorKind::Player, "players", "player", "mp3loc.txt"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.settingsFile);
        Open(entry.kind, entry.folder);
        ASSERT_TRUE(ClickFile(FileNames(), QString::fromUtf8(entry.file)));
        Ok();
        const std::string saved = Path(entry.folder).toStdString() + '/' + entry.file;
        ASSERT_EQ(SettingsFiles()[entry.settingsFile], saved + "\r\n");
        const AlarmState kept = state_;

        // Made as the main window makes it on the menu command: handed nothing.
        window_ = std::make_unique<ui::LocatorWindow>(
            entry.kind, state_, services, [this] { ++mainShown_; }, nullptr);
        window_->show();
        EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QString::fromStdString(saved));
        EXPECT_EQ(window_->Location(), saved);

        for (const auto& file : SettingsFiles()) {
            ASSERT_TRUE(QDir(settingsFolder.path()).remove(QString::fromStdString(file.first)));
        }
        Ok();
        EXPECT_TRUE(SettingsFiles().empty()) << "Ok with nothing picked wrote the settings";
        EXPECT_EQ(state_.SongPath, kept.SongPath);
        EXPECT_EQ(state_.PlayerDir, kept.PlayerDir);
        EXPECT_EQ(state_.PlayerFile, kept.PlayerFile);
        EXPECT_FALSE(window_->isVisible());
    }
}

// A saved value holds bytes, not text: one that is no UTF-8 shows with a
// replacement character, and the bytes themselves stay as they were.
TEST_F(LocatorWindowTest, TheSavedValueIsShownAsTextAndKeptAsBytes) {
    const std::string saved = "/music/caf\xE9.mp3";
    Make(LocatorKind::Song, "My Music").SetLocation(saved);
    state_.SongPath = saved;
    window_->show();
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("/music/caf\uFFFD.mp3"));
    EXPECT_EQ(window_->Location(), saved);

    Ok();
    EXPECT_TRUE(SettingsFiles().empty());
    EXPECT_EQ(state_.SongPath, saved);
}

// What "Ok" stores is the short path's bytes as the system gave them, never
// the text the location field shows.
TEST_F(LocatorWindowTest, OkStoresTheShortPathsBytesUnchanged) {
    shortPaths.of = [](const std::string& path) {
        return path.back() == '/' ? std::string("/SHORT/PL\xC4YERS/") : "/SHORT/CAF\xC9.EXE";
    };
    Open(LocatorKind::Player, "players");
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player")));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("/SHORT/CAF\uFFFD.EXE"));

    Ok();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", "/SHORT/CAF\xC9.EXE\r\n"},
                                      {"mp3dir.txt", "/SHORT/PL\xC4YERS/\r\n"},
                                      {"mp3file.txt", "player\r\n"}}));
    EXPECT_EQ(state_.PlayerDir, "/SHORT/PL\xC4YERS/");
}

// A name with a CR is a legal file name, but no settings file can hold it:
// the choice is refused with a report, before anything is kept or written.
TEST_F(LocatorWindowTest, AProgramWhoseNameHoldsACrIsRefusedBeforeAnythingIsStored) {
    WriteFile(QStringLiteral("players/wake\rup"), true);
    Open(LocatorKind::Player, "players");
    GiveStateEarlierValues();
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("wake\rup")));

    Ok();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"mp3loc.txt: the value holds a carriage return"))
        << messages.shown.front().toStdString();
    EXPECT_TRUE(SettingsFiles().empty());
    EXPECT_EQ(state_.PlayerDir, "/old/");
    EXPECT_EQ(state_.PlayerFile, "oldplayer");
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(LocatorWindowTest, PickingADriveMovesTheListsAndOneThatCannotBeReadSnapsBack) {
    const QString noDisc = Path("no disc");
    drives = {QStringLiteral("/"), root_, noDisc};
    Open(LocatorKind::Song, "My Music");
    EXPECT_EQ(Drives().Drive(), root_) << "the drive holding the current directory most closely";

    Drives().setCurrentIndex(Drives().findData(noDisc));
    EXPECT_EQ(Drives().Drive(), root_);
    EXPECT_EQ(Directories().Path(), Path("My Music"));
    EXPECT_EQ(FileNames().Path(), Path("My Music"));
    EXPECT_TRUE(messages.shown.isEmpty());

    Drives().setCurrentIndex(Drives().findData(QStringLiteral("/")));
    EXPECT_EQ(Drives().Drive(), u"/");
    EXPECT_EQ(Directories().Path(), u"/");
    EXPECT_EQ(FileNames().Path(), u"/");
}

// Two drives side by side, as Windows has them: after a pick the directory
// list's model lists and sorts the drive in the background, and picking one
// and then the other, with that work done each time, must keep the program
// running and the lists on the drive picked.
TEST_F(LocatorWindowTest, PickingDriveAfterDriveKeepsTheListsOnThePickedDrive) {
    drives = {Path("My Music"), Path("players")};
    ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("players/old versions/1.0")));
    for (const LocatorKind kind : {LocatorKind::Player, LocatorKind::Song}) {
        Open(kind, "players/old versions");
        ASSERT_EQ(Drives().Drive(), Path("players"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ShowsOpened(Path("players/old versions")); }, 10000));
        for (int pick = 0; pick < 10; ++pick) {
            const QString drive = Path(pick % 2 == 0 ? "My Music" : "players");
            ASSERT_TRUE(PickDrive(drive))
                << "pick " << pick << " of " << drive.toStdString() << ": the list shows "
                << Directories().Path().toStdString();
        }
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

}  // namespace
}  // namespace brisvane::testing
