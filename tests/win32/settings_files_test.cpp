// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "win32_test_support.h"

#include "settings/settings_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using win32_test::ReadBytes;
using win32_test::TestFolder;

// Every byte of the 8-bit code page but NUL, CR and LF, among them the
// Ctrl-Z that ends a file read in text mode.
std::string AllOtherBytes() {
    std::string bytes;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    // It yields 253 bytes: 255 less CR and LF, which would end the stored line.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
    }
    return bytes;
}

// The order is whatever the directory iteration gives, so compare the result directly only where
// one name is expected.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The user's application data folder, as Windows names it.
fs::path AppData() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH + 1);
    // On success the length excludes the terminator; for a buffer that is too small it is the size
    // needed, terminator included. A value of 260 characters fits and returns 260, while one of
    // 261 returns 262 and gives the empty path, as a missing variable does.
    return length > 0 && length <= MAX_PATH ? fs::path(folder) : fs::path();
}

// The real files in %APPDATA%\Brisvane and c:\, inside the test prefix;
// removed afterwards.
class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(AppData().empty()) << "APPDATA is not set"; }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing, and a file that is
        // already gone does not matter to DeleteFileA's caller here either.
        std::error_code ignored;
        fs::remove_all(AppData() / "Brisvane", ignored);
        for (const char* name : kFiles) DeleteFileA((std::string("c:\\") + name).c_str());
    }

    static constexpr const char* kFiles[] = {kSongFile, kPlayerLocationFile, kPlayerDirFile,
                                             kPlayerFileFile};
    // Writes go to the first folder; the second is where a setting is looked for when the first
    // has no file for it.
    const SettingsStore store{DefaultSettingsFolder(), EarlierSettingsFolder()};
};

TEST_F(UserSettingsTest, TheFourFilesRoundTripInTheUsersAppDataByteForByte) {
    ASSERT_EQ(DefaultSettingsFolder(), AppData() / "Brisvane");
    const std::string folder = DefaultSettingsFolder().string() + "\\";

    // The byte C4 followed by Y is not valid UTF-8, so any conversion on the way to the disk or
    // back would show. The escape ends at Y, which is no hex digit. Location is exactly folder
    // plus file name, so the three form one consistent choice.
    const SavedSettings values{AllOtherBytes(), "C:\\PROGRA~1\\PL\xC4YER\\Wake Player.exe",
                               "C:\\PROGRA~1\\PL\xC4YER\\", "Wake Player.exe"};
    store.WriteSetting(kSongFile, values.Song);
    store.WriteSetting(kPlayerLocationFile, values.PlayerLocation);
    store.WriteSetting(kPlayerDirFile, values.PlayerDir);
    store.WriteSetting(kPlayerFileFile, values.PlayerFile);

    // The names are spelled out here instead of using the constants, so a changed constant fails
    // the test: users' existing files would no longer be found. Each file is the value's bytes and
    // one CR LF.
    EXPECT_EQ(ReadBytes(folder + "mp3song.txt"), values.Song + "\r\n");
    EXPECT_EQ(ReadBytes(folder + "mp3loc.txt"), values.PlayerLocation + "\r\n");
    EXPECT_EQ(ReadBytes(folder + "mp3dir.txt"), values.PlayerDir + "\r\n");
    EXPECT_EQ(ReadBytes(folder + "mp3file.txt"), values.PlayerFile + "\r\n");
    for (const char* name : kFiles) {
        EXPECT_FALSE(win32_test::Exists(std::string("c:\\") + name)) << name;
    }

    const SavedSettings loaded = store.LoadSettings();
    EXPECT_EQ(loaded.Song, values.Song);
    EXPECT_EQ(loaded.PlayerLocation, values.PlayerLocation);
    EXPECT_EQ(loaded.PlayerDir, values.PlayerDir);
    EXPECT_EQ(loaded.PlayerFile, values.PlayerFile);
}

TEST_F(UserSettingsTest, WhatAnEarlierVersionSavedInCIsReadAndKept) {
    ASSERT_TRUE(win32_test::WriteBytes("c:\\mp3song.txt", "C:\\OLD\\SONG.MP3\r\n"));
    ASSERT_TRUE(win32_test::WriteBytes("c:\\mp3file.txt", "old.exe\r\n"));
    // Nothing has been saved in the application data folder yet, so this value can only come from
    // c:\.
    EXPECT_EQ(store.LoadSettings().Song, "C:\\OLD\\SONG.MP3");

    store.WriteSetting(kPlayerFileFile, "new.exe");
    const SavedSettings loaded = store.LoadSettings();
    EXPECT_EQ(loaded.Song, "C:\\OLD\\SONG.MP3");
    EXPECT_EQ(loaded.PlayerFile, "new.exe");
    EXPECT_EQ(ReadBytes("c:\\mp3file.txt"), "old.exe\r\n");
}

TEST(DefaultSettingsFolderTest, WithoutAppDataTheSettingsStayInC) {
    const fs::path appData = AppData();
    // An empty value removes the variable, both from the C runtime's copy and from the process
    // environment that GetEnvironmentVariableW reads.
    ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
    const fs::path folder = DefaultSettingsFolder();
    // Restored before anything is checked, so a failed expectation cannot leave later tests
    // without APPDATA. The last check also shows that the folder is worked out anew on each call,
    // not remembered.
    _wputenv_s(L"APPDATA", appData.c_str());

    EXPECT_EQ(folder, fs::path("c:\\"));
    EXPECT_EQ(DefaultSettingsFolder(), appData / "Brisvane");
}

TEST(SettingsFilesTest, RewritingReplacesTheWholeFileAndLeavesNothingBeside) {
    const TestFolder folder("Brisvane Settings");
    const SettingsStore store(folder.Path());

    store.WriteSetting(kSongFile, "C:\\A\\MUCH~1\\LONGER~1.MP3");
    // Shorter than the first value on purpose: writing over the old bytes without truncating would
    // leave the tail of the longer path behind.
    store.WriteSetting(kSongFile, "C:\\B.MP3");

    EXPECT_EQ(ReadBytes(folder / kSongFile), "C:\\B.MP3\r\n");
    // The song file alone must remain, so a temporary file used for the save may not be left over.
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

// The player location is the program's short path, the file name its long
// form: they name the same program, and the choice is whole.
TEST(SettingsFilesTest, APlayerSavedAsItsShortPathAndLongNameIsOneChoice) {
    const TestFolder folder("Brisvane Long Player Folder");
    // The program has to exist, because Windows gives short forms for existing paths only.
    ASSERT_TRUE(win32_test::WriteBytes(folder / "Wake Up Player.exe", "MZ"));
    char shortFolder[MAX_PATH], shortFile[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(folder.Path().c_str(), shortFolder, MAX_PATH), 0u);
    ASSERT_GT(GetShortPathNameA((folder / "Wake Up Player.exe").c_str(), shortFile, MAX_PATH), 0u);
    const TestFolder settings("Brisvane Settings");
    const SettingsStore store(settings.Path());
    // Location and folder are short while the file name is long, so comparing their text would
    // call them different programs. The load has to see that both names lead to the same file.
    store.WritePlayer(shortFile, std::string(shortFolder) + "\\", "Wake Up Player.exe");

    const SavedSettings loaded = store.LoadSettings();
    EXPECT_EQ(loaded.PlayerLocation, shortFile);
    EXPECT_EQ(loaded.PlayerDir, std::string(shortFolder) + "\\");
    EXPECT_EQ(loaded.PlayerFile, "Wake Up Player.exe");

    // Another program's name in that folder is half of another choice.
    store.WriteSetting(kPlayerFileFile, "Other Player.exe");
    // The location still leads to Wake Up Player.exe, so the lone new name is dropped on loading
    // instead of being paired with it.
    EXPECT_EQ(store.LoadSettings().PlayerFile, "");
}

// A save that is still writing holds its temporary file open for no one
// else; the start-up sweep of another run leaves it alone.
TEST(SettingsFilesTest, ATemporaryFileStillOpenByItsWriterIsLeftAlone) {
    const TestFolder folder("Brisvane Settings");
    const std::string busy = folder / (std::string(kSongFile) + ".BusyAb");
    // Share mode 0 makes every other attempt to open or delete the file fail until this handle is
    // closed, just as during a save in progress.
    const HANDLE writer = CreateFileA(busy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const SettingsStore store(folder.Path());

    // The save must succeed beside the busy file, so it cannot depend on that temporary name being
    // free.
    store.WriteSetting(kSongFile, "C:\\B.MP3");
    (void)store.LoadSettings();
    EXPECT_TRUE(win32_test::Exists(busy));
    CloseHandle(writer);
    (void)store.LoadSettings();
    // With the handle closed, the same LoadSettings call that had to leave the file now removes it
    // as a leftover.
    EXPECT_FALSE(win32_test::Exists(busy));
    EXPECT_EQ(ReadBytes(folder / kSongFile), "C:\\B.MP3\r\n");
}

TEST(SettingsFilesTest, AFileIsReadInBinaryUpToItsFirstLineEnd) {
    const TestFolder folder("Brisvane Settings");
    const SettingsStore store(folder.Path());

    // A Ctrl-Z (\032) belongs to the line; a CR or a bare LF ends it.
    ASSERT_TRUE(win32_test::WriteBytes(folder / kSongFile, "C:\\A\032C\r\nC:\\NEXT\r\n"));
    EXPECT_EQ(store.ReadSetting(kSongFile), "C:\\A\032C");
    ASSERT_TRUE(win32_test::WriteBytes(folder / kSongFile, "C:\\A\032C\nC:\\NEXT\n"));
    EXPECT_EQ(store.ReadSetting(kSongFile), "C:\\A\032C");
}

// A file the user marked read-only is pinned: the save is refused and the
// file stays as it was.
TEST(SettingsFilesTest, AReadOnlyFileIsRefusedAndKept) {
    const TestFolder folder("Brisvane Settings");
    const SettingsStore store(folder.Path());
    const std::string file = folder / kSongFile;
    ASSERT_TRUE(win32_test::WriteBytes(file, "C:\\PINNED.MP3\r\n"));
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));

    try {
        store.WriteSetting(kSongFile, "C:\\B.MP3");
        // ADD_FAILURE carries on where FAIL would return, so the read-only attribute is still
        // cleared at the end.
        ADD_FAILURE() << "the save was not refused";
    } catch (const SettingsWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("read-only; nothing was written"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadBytes(file), "C:\\PINNED.MP3\r\n");
    // Windows refuses to delete a read-only file, so the attribute has to go before the folder can
    // be removed.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SettingsFilesTest, AFolderThatCannotBeMadeGivesAnErrorNamingTheFile) {
    const TestFolder folder("Brisvane Settings");
    // An ordinary file takes the place of the parent folder, so creating the settings folder below
    // it must fail.
    ASSERT_TRUE(win32_test::WriteBytes(folder / "not a folder", ""));
    const SettingsStore store(folder / "not a folder\\settings");

    try {
        store.WriteSetting(kSongFile, "C:\\B.MP3");
        FAIL() << "the write did not fail";
    } catch (const SettingsWriteError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("not a folder\\settings\\mp3song.txt: "), std::string::npos) << what;
        // Some reason must follow the file name. The drive's colon is followed by a backslash, so
        // the first colon and space are the ones after mp3song.txt.
        EXPECT_GT(what.size(), what.find(": ") + 2) << what;
    }
}

}  // namespace
}  // namespace brisvane
