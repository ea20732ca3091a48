// The locators as a Windows user drives them: drive letters, programs known
// by their ending, and the short (8.3) paths that "Ok" stores.

#include "desktop/drives.h"
#include "locator_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QTreeView>

namespace brisvane::testing {
namespace {

using ui::LocatorKind;
using Files = std::map<std::string, std::string>;

class WindowsLocatorTest : public LocatorWindowFixture {
protected:
    // The short form the system gives a path of the tree, in its own
    // separators; empty when it has none.
    std::string ShortOf(const char* relative) const {
        return platform::ShortPathOf(QDir::toNativeSeparators(Path(relative)).toStdString());
    }
};

TEST_F(WindowsLocatorTest, ThePlayerListOffersExeFilesOnlyAndTheSongListMp3Files) {
    // TOOL.BAT runs too, but the player list's pattern is *.exe.
    Open(LocatorKind::Player, "players");
    EXPECT_TRUE(WaitForListing(FileNames(), {QStringLiteral("player.exe")}))
        << ListedFiles(FileNames()).join(u',').toStdString();

    Open(LocatorKind::Song, "My Music");
    EXPECT_TRUE(
        WaitForListing(FileNames(), {QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}))
        << ListedFiles(FileNames()).join(u',').toStdString();
}

TEST_F(WindowsLocatorTest, TheListsOpenOnTheDriveLetterOfTheCurrentDirectory) {
    drives = {QStringLiteral("C:/"), QStringLiteral("Z:/")};
    ASSERT_TRUE(root_.startsWith(u"C:/", Qt::CaseInsensitive)) << root_.toStdString();
    Open(LocatorKind::Song, "My Music");

    EXPECT_EQ(Drives().Drive(), u"C:/");
    EXPECT_EQ(Drives().currentText(), u"C:\\");
    EXPECT_EQ(Directories().Path(), Path("My Music"));
    const QModelIndex current = Directories().currentIndex();
    EXPECT_EQ(current.data(QFileSystemModel::FilePathRole).toString(), Path("My Music"));
}

TEST_F(WindowsLocatorTest, PlayerOkStoresTheShortPathsAndTheProgramsOwnName) {
    const std::string location = ShortOf("players/player.exe");
    const std::string directory = ShortOf("players") + "\\";
    ASSERT_EQ(location.find(' '), std::string::npos) << location;
    Open(LocatorKind::Player, "players");

    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player.exe")));
    EXPECT_EQ(window_->Location(), location);
    Ok();

    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", location + "\r\n"},
                                      {"mp3dir.txt", directory + "\r\n"},
                                      {"mp3file.txt", "player.exe\r\n"}}));
    EXPECT_EQ(state_.PlayerDir, directory);
    EXPECT_EQ(state_.PlayerFile, "player.exe");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(WindowsLocatorTest, SongOkStoresAShortPathWithoutSpacesForTheLaunch) {
    const std::string song = ShortOf("My Music/SONG.MP3");
    ASSERT_FALSE(song.empty());
    EXPECT_EQ(song.find(' '), std::string::npos) << song;
    Open(LocatorKind::Song, "My Music");

    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("SONG.MP3")));
    Ok();

    EXPECT_EQ(SettingsFiles(), (Files{{"mp3song.txt", song + "\r\n"}}));
    EXPECT_EQ(state_.SongPath, song);
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(WindowsLocatorTest, AFailedWriteIsReportedAndTheWindowStaysOpenToTryAgain) {
    // The player directory's file cannot be replaced while a directory stands in its way.
    const QString blocker = QDir(settingsFolder.path()).filePath(QStringLiteral("mp3dir.txt"));
    ASSERT_TRUE(QDir().mkpath(blocker));
    Open(LocatorKind::Player, "players");
    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player.exe")));

    Ok();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"mp3dir.txt"))
        << messages.shown.front().toStdString();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", ShortOf("players/player.exe") + "\r\n"}}));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(mainShown_, 0);

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    Ok();
    EXPECT_EQ(SettingsFiles().size(), 3u);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(WindowsLocatorTest, PickingADriveLetterMovesTheListsAndOneWithoutADiscSnapsBack) {
    // Z: is wine's view of the whole Linux file system; no drive has letter Q.
    drives = {QStringLiteral("C:/"), QStringLiteral("Q:/"), QStringLiteral("Z:/")};
    Open(LocatorKind::Song, "My Music");
    ASSERT_EQ(Drives().Drive(), u"C:/");

    Drives().setCurrentIndex(Drives().findData(QStringLiteral("Q:/")));
    EXPECT_EQ(Drives().Drive(), u"C:/");
    EXPECT_EQ(Directories().Path(), Path("My Music"));
    EXPECT_EQ(FileNames().Path(), Path("My Music"));
    EXPECT_TRUE(messages.shown.isEmpty());

    Drives().setCurrentIndex(Drives().findData(QStringLiteral("Z:/")));
    EXPECT_EQ(Drives().Drive(), u"Z:/");
    EXPECT_EQ(Directories().Path(), u"Z:/");
    EXPECT_EQ(FileNames().Path(), u"Z:/");
}

TEST_F(WindowsLocatorTest, TheSystemsDriveListHasDriveC) {
    const QStringList drives = desktop::BrowsableDrives();
    EXPECT_TRUE(drives.contains(QStringLiteral("C:/"))) << drives.join(u',').toStdString();
    for (const QString& drive : drives) {
        EXPECT_EQ(drive.size(), 3) << drive.toStdString();
        EXPECT_TRUE(drive.endsWith(u":/")) << drive.toStdString();
    }
}

}  // namespace
}  // namespace brisvane::testing
