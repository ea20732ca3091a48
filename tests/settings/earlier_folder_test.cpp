// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Settings moved to a new folder: what an earlier version left in its folder
// is still read, file by file, until the new folder has its own.
class EarlierFolderTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the store is made with two folders that do not exist
    // yet.
    void SetUp() override {
        fs::create_directories(current);
        fs::create_directories(earlier);
    }

    // Declared first because members are built in this order: both paths come from root, and the
    // store from both paths.
    ScratchFolder root;
    const fs::path current = root.Path() / "current";
    const fs::path earlier = root.Path() / "earlier";
    const SettingsStore store{current, earlier};
};

// The choice is made for each file: the song exists only in the earlier folder, the player's file
// name in both, so the current one wins, and the other two in neither. With no saved location, the
// file name is kept without a folder to match it.
TEST_F(EarlierFolderTest, AFileOnlyInTheEarlierFolderIsRead) {
    WriteBytes(earlier / kSongFile, "C:\\OLD\\SONG.MP3\r\n");
    WriteBytes(earlier / kPlayerFileFile, "player.exe\r\n");
    WriteBytes(current / kPlayerFileFile, "newplayer.exe\r\n");

    const SavedSettings loaded = store.LoadSettings();
    EXPECT_EQ(loaded.Song, "C:\\OLD\\SONG.MP3");
    EXPECT_EQ(loaded.PlayerLocation, "");
    EXPECT_EQ(loaded.PlayerDir, "");
    EXPECT_EQ(loaded.PlayerFile, "newplayer.exe");
}

TEST_F(EarlierFolderTest, AnEmptyFileInTheCurrentFolderHidesTheEarlierValue) {
    WriteBytes(earlier / kSongFile, "C:\\OLD\\SONG.MP3\r\n");
    // The file is there but its first line is empty. That counts as a value, so a cleared setting
    // does not bring the old one back.
    WriteBytes(current / kSongFile, "\r\n");

    EXPECT_EQ(store.ReadSetting(kSongFile), "");
}

TEST_F(EarlierFolderTest, WritingGoesToTheCurrentFolderAndLeavesTheEarlierFileAlone) {
    WriteBytes(earlier / kSongFile, "C:\\OLD\\SONG.MP3\r\n");

    store.WriteSetting(kSongFile, "C:\\NEW\\SONG.MP3");

    // The file holds the value with a line end added, which ReadSetting takes off again below.
    EXPECT_EQ(ReadBytes(current / kSongFile), "C:\\NEW\\SONG.MP3\r\n");
    EXPECT_EQ(ReadBytes(earlier / kSongFile), "C:\\OLD\\SONG.MP3\r\n");
    EXPECT_EQ(store.ReadSetting(kSongFile), "C:\\NEW\\SONG.MP3");
}

TEST_F(EarlierFolderTest, AMissingCurrentFolderIsMadeOnTheFirstWrite) {
    // Two levels are missing, so the write has to make the parent as well. Until then a read falls
    // through to the earlier folder.
    const SettingsStore fresh(root.Path() / "not yet" / "Brisvane", earlier);
    WriteBytes(earlier / kPlayerDirFile, "C:\\PLAYER\\\r\n");
    EXPECT_EQ(fresh.ReadSetting(kPlayerDirFile), "C:\\PLAYER\\");

    fresh.WriteSetting(kPlayerDirFile, "D:\\PLAYER\\");
    EXPECT_EQ(ReadBytes(root.Path() / "not yet" / "Brisvane" / kPlayerDirFile), "D:\\PLAYER\\\r\n");
}

}  // namespace
}  // namespace brisvane
