// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The locators as a Windows user drives them: drive letters, programs known
// by their ending, and the short (8.3) paths that "Ok" stores.

#include "desktop/drives.h"
#include "locator_window_fixture.h"
#include "platform/short_path.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTreeView>

#include <windows.h>

namespace brisvane::testing {
namespace {

using ui::LocatorKind;
using Files = std::map<std::string, std::string>;

// Adds the short-path helper to the shared locator fixture. A test first sets up files and the
// fakes it needs, then opens one kind of locator on a folder of the tree, clicks a file and
// presses Ok. What it checks afterwards is the text stored on disk, the same values in state_, the
// messages shown and how often the main window appeared.
class WindowsLocatorTest : public LocatorWindowFixture {
protected:
    // The short form the system gives a path of the tree, in its own
    // separators; empty when it has none.
    std::string ShortOf(const char* relative) const {
        // The separators are converted first, so that the result can be compared byte for byte
        // with the backslash paths that Ok stores.
        return platform::ShortPathOf(QDir::toNativeSeparators(Path(relative)).toStdString());
    }
};

TEST_F(WindowsLocatorTest, ThePlayerListOffersExeFilesOnlyAndTheSongListMp3Files) {
    // TOOL.BAT runs too, but the player list's pattern is *.exe.
    Open(LocatorKind::Player, "players");
    EXPECT_TRUE(WaitForListing(FileNames(), {QStringLiteral("player.exe")}))
        << ListedFiles(FileNames()).join(u',').toStdString();

    Open(LocatorKind::Song, "My Music");
    // SONG.MP3 has to be listed beside quiet.mp3, so the song pattern must match the ending
    // whatever its case.
    EXPECT_TRUE(
        WaitForListing(FileNames(), {QStringLiteral("quiet.mp3"), QStringLiteral("SONG.MP3")}))
        << ListedFiles(FileNames()).join(u',').toStdString();
}

TEST_F(WindowsLocatorTest, TheListsOpenOnTheDriveLetterOfTheCurrentDirectory) {
    // The list is fixed before the window opens. With Z:/ in it too, the box has a wrong letter it
    // could settle on.
    drives = {QStringLiteral("C:/"), QStringLiteral("Z:/")};
    // The test means something only if the tree lies on C:, so it stops here otherwise. The case
    // of the letter is ignored.
    ASSERT_TRUE(root_.startsWith(u"C:/", Qt::CaseInsensitive)) << root_.toStdString();
    Open(LocatorKind::Song, "My Music");

    // A drive has two spellings: Drive() answers with a forward slash, while the text on show ends
    // in a backslash.
    EXPECT_EQ(Drives().Drive(), u"C:/");
    EXPECT_EQ(Drives().currentText(), u"C:\\");
    EXPECT_EQ(Directories().Path(), Path("My Music"));
    // The directory list must also have the folder as its current row, not merely report it as its
    // path.
    const QModelIndex current = Directories().currentIndex();
    EXPECT_EQ(current.data(QFileSystemModel::FilePathRole).toString(), Path("My Music"));
}

TEST_F(WindowsLocatorTest, PlayerOkStoresTheShortPathsAndTheProgramsOwnName) {
    const std::string location = ShortOf("players/player.exe");
    // The stored directory ends in a backslash, so that appending the file name gives a complete
    // path.
    const std::string directory = ShortOf("players") + "\\";
    ASSERT_EQ(location.find(' '), std::string::npos) << location;
    Open(LocatorKind::Player, "players");

    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("player.exe")));
    // The click alone already puts the short path in Location(), before Ok stores anything.
    EXPECT_EQ(window_->Location(), location);
    Ok();

    // Each value becomes one file holding a single line ended by CR LF, which the copies in state_
    // lack. The third file keeps player.exe as it is, since the code page can spell that name.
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
    // ShortOf answers with an empty string when there is no short form, and an empty string would
    // pass the search for a space below.
    ASSERT_FALSE(song.empty());
    EXPECT_EQ(song.find(' '), std::string::npos) << song;
    Open(LocatorKind::Song, "My Music");

    ASSERT_TRUE(ClickFile(FileNames(), QStringLiteral("SONG.MP3")));
    Ok();

    // The song locator writes this one file and leaves the three player files alone.
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3song.txt", song + "\r\n"}}));
    EXPECT_EQ(state_.SongPath, song);
    EXPECT_EQ(mainShown_, 1);
}

// Names that the ANSI code page of the suite's locale (1252) cannot spell.
const QString kSongName = QString::fromUtf16(u"\u65e5\u672c song.mp3");
// The whole stem lies outside the code page here, whereas the song's name also has ASCII letters
// and a space. Both endings are plain ASCII, so the lists' patterns still match.
const QString kPlayerName = QString::fromUtf16(u"\u30d7\u30ec\u30fc\u30e4\u30fc.exe");

// True for an empty string as well, so the tests pair it with a check of where the path leads.
bool IsAscii(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 reads as -23 and would never reach 0x80
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The long path that a stored short one leads to, as the system gives it.
QString LongPathOf(const std::string& shortPath) {
    // Stored paths are bytes in the ANSI code page, which is what fromLocal8Bit decodes on
    // Windows.
    const std::wstring wide = QString::fromLocal8Bit(shortPath.c_str()).toStdWString();
    wchar_t buffer[1024] = {};
    // On success the length leaves out the terminator. On failure it is 0, which makes the result
    // empty and lets the caller's comparison fail.
    const DWORD length = GetLongPathNameW(wide.c_str(), buffer, 1024);
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, static_cast<int>(length)));
}

TEST_F(WindowsLocatorTest, ASongNamedOutsideTheCodePageIsStoredByItsShortPath) {
    // Under another code page, such as a Japanese one, the name could be spelled and no short form
    // would be needed.
    ASSERT_EQ(GetACP(), 1252u);
    WriteFile(QStringLiteral("My Music/") + kSongName, false);
    Open(LocatorKind::Song, "My Music");

    ASSERT_TRUE(ClickFile(FileNames(), kSongName));
    Ok();

    const std::string song = state_.SongPath;
    EXPECT_TRUE(IsAscii(song)) << song;
    // The system picks the short name, so the test cannot predict it. It follows the stored path
    // back to the long one instead, ignoring case.
    EXPECT_EQ(LongPathOf(song).compare(Path("My Music/") + kSongName, Qt::CaseInsensitive), 0)
        << song << " leads to " << LongPathOf(song).toStdString();
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3song.txt", song + "\r\n"}}));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(mainShown_, 1);
}

TEST_F(WindowsLocatorTest, APlayerNamedOutsideTheCodePageIsStoredByItsShortName) {
    WriteFile(QStringLiteral("players/") + kPlayerName, false);
    Open(LocatorKind::Player, "players");

    ASSERT_TRUE(ClickFile(FileNames(), kPlayerName));
    Ok();

    // The launch starts PlayerFile in PlayerDir: together they lead to the program.
    EXPECT_TRUE(IsAscii(state_.PlayerFile)) << state_.PlayerFile;
    // PlayerFile must be a bare name, because the directory is kept apart in PlayerDir.
    EXPECT_EQ(state_.PlayerFile.find('\\'), std::string::npos) << state_.PlayerFile;
    EXPECT_EQ(LongPathOf(state_.PlayerDir + state_.PlayerFile)
                  .compare(Path("players/") + kPlayerName, Qt::CaseInsensitive),
              0)
        << state_.PlayerDir << state_.PlayerFile;
    const std::string stored = state_.PlayerDir + state_.PlayerFile;
    // The location file must equal the directory and the name joined, so all three files describe
    // the same program.
    EXPECT_EQ(SettingsFiles(), (Files{{"mp3loc.txt", stored + "\r\n"},
                                      {"mp3dir.txt", state_.PlayerDir + "\r\n"},
                                      {"mp3file.txt", state_.PlayerFile + "\r\n"}}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WindowsLocatorTest, OkRefusesAFileNotEvenTheShortPathOfWhichTheCodePageSpells) {
    // Wine makes up an ASCII short name for every such file, as Windows does
    // on a drive that keeps 8.3 names; a drive without them answers so.
    shortPaths.of = [](const std::string&) -> std::string {
        throw platform::UnspellablePath("not even the short form of the path can be written");
    };
    WriteFile(QStringLiteral("My Music/") + kSongName, false);
    WriteFile(QStringLiteral("players/") + kPlayerName, false);
    const struct {
        LocatorKind kind;
        const char* folder;
        QString name;
    } cases[] = {{LocatorKind::Song, "My Music", kSongName},
                 {LocatorKind::Player, "players", kPlayerName}};
    for (const auto& entry : cases) {
        // Both rounds share one list of messages; without this, the second would count the first
        // one's report too.
        messages.shown.clear();
        Open(entry.kind, entry.folder);
        ASSERT_TRUE(ClickFile(FileNames(), entry.name));
        const QString path = QDir::toNativeSeparators(Path(entry.folder) + u'/' + entry.name);
        // The label shows the full name even though it cannot be stored, and the report must quote
        // the same path.
        EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text(), path);

        Ok();
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(messages.shown.size(), 1);
        const QString& report = messages.shown.front();
        EXPECT_TRUE(report.contains(path)) << report.toStdString();
        EXPECT_TRUE(report.contains(u"code page 1252")) << report.toStdString();
        EXPECT_TRUE(report.contains(u"Nothing was stored")) << report.toStdString();
        // A refusal is all or nothing: no file is written, no value in state_ changes and the
        // window stays open.
        EXPECT_TRUE(SettingsFiles().empty());
        EXPECT_EQ(state_.SongPath, "");
        EXPECT_EQ(state_.PlayerDir, "");
        EXPECT_EQ(state_.PlayerFile, "");
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(mainShown_, 0);
    }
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
    // The player is one choice: none of its three files was written.
    EXPECT_TRUE(SettingsFiles().empty());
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

    // Entries are looked up by their data, "Q:/", not by the backslash text on show. The failed
    // change must undo itself silently and leave both lists where they were.
    Drives().setCurrentIndex(Drives().findData(QStringLiteral("Q:/")));
    EXPECT_EQ(Drives().Drive(), u"C:/");
    EXPECT_EQ(Directories().Path(), Path("My Music"));
    EXPECT_EQ(FileNames().Path(), Path("My Music"));
    EXPECT_TRUE(messages.shown.isEmpty());

    Drives().setCurrentIndex(Drives().findData(QStringLiteral("Z:/")));
    EXPECT_EQ(Drives().Drive(), u"Z:/");
    // A drive that can be read opens at its root, not at the folder used before.
    EXPECT_EQ(Directories().Path(), u"Z:/");
    EXPECT_EQ(FileNames().Path(), u"Z:/");
}

// After a pick the directory list's model lists and sorts the drive in the
// background; picking drive after drive, with that work done each time, must
// leave the program running and the lists on the drive picked, whichever drive
// the window opened on.
TEST_F(WindowsLocatorTest, PickingDriveAfterDriveKeepsTheListsOnThePickedDrive) {
    // Z: is wine's view of the whole Linux file system, where the test program lies.
    drives = {QStringLiteral("C:/"), QStringLiteral("Z:/")};
    const QString onC = Path("My Music");
    const QString onZ = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(onZ.startsWith(u"Z:/")) << onZ.toStdString();
    for (const LocatorKind kind : {LocatorKind::Player, LocatorKind::Song}) {
        for (const QString& start : {onC, onZ}) {
            SCOPED_TRACE(start.toStdString());
            Make(kind, "My Music");
            ASSERT_TRUE(QDir::setCurrent(start));
            window_->show();
            // Listed in full before the first pick, as a user sees it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsOpened(start); }, 10000));

            const QString first = Drives().Drive();
            const QString other = first == u"C:/" ? QStringLiteral("Z:/") : QStringLiteral("C:/");
            for (int pick = 0; pick < 10; ++pick) {
                const QString drive = pick % 2 == 0 ? other : first;
                ASSERT_TRUE(PickDrive(drive))
                    << "pick " << pick << " of " << drive.toStdString() << ": the list shows "
                    << Directories().Path().toStdString();
            }
            EXPECT_TRUE(messages.shown.isEmpty());
        }
    }
}

TEST_F(WindowsLocatorTest, TheSystemsDriveListHasDriveC) {
    // This asks the real system; the local list hides the fixture's fake one of the same name.
    const QStringList drives = desktop::BrowsableDrives();
    EXPECT_TRUE(drives.contains(QStringLiteral("C:/"))) << drives.join(u',').toStdString();
    for (const QString& drive : drives) {
        // The tests above rely on this form: a letter, a colon and a forward slash, as in "C:/".
        EXPECT_EQ(drive.size(), 3) << drive.toStdString();
        EXPECT_TRUE(drive.endsWith(u":/")) << drive.toStdString();
    }
}

}  // namespace
}  // namespace brisvane::testing
