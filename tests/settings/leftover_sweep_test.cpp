// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up sweep of what saves cut short left, among files of the
// user's own named like the settings files.

#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Names a save cut short leaves beside its file: the file's name, a dot and
// six letters of mixed case, as Qt picks them.
const std::vector<std::string> kLeftovers = {
    "mp3song.txt.AbcXyz",
    "mp3loc.txt.aBCDEF",
    "mp3dir.txt.QWErty",
    "mp3file.txt.xYZabc",
};

// The user's own files, with what each holds.
struct UserFile {
    std::string name;
    std::string content;
};

std::vector<UserFile> UsersFiles() {
    return {
        // Backups and drafts, named as words are.
        {"mp3song.txt.backup", "/music/last year.mp3\r\n"},
        {"mp3loc.txt.before", "/opt/player/play\r\n"},
        {"mp3dir.txt.origin", "/opt/player/\r\n"},
        {"mp3file.txt.newest", "play\r\n"},
#ifndef _WIN32  // where names differing in case name one file
        {"mp3song.txt.Backup", "/music/a.mp3\r\n"},
        {"mp3song.txt.BACKUP", "/music/b.mp3\r\n"},
#endif
        // Not of the pattern at all.
        {"mp3song.txt.short", "keep"},
        {"mp3song.txt.Ab3xYz", "keep"},
        {"mp3song.txt.AbcXyz.bak", "keep"},
        {"other.txt.AbcXyz", "keep"},
        {".mp3song.txt.AbcXyz", "keep"},
        {"mp3song.txt.tmp", "keep"},
        // Of the pattern, but longer than anything a save writes.
        {"mp3loc.txt.QwErTy", std::string(kMaxSettingLength + 3, 'x')},
    };
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Where the song is kept: in the settings folder, through a link from there
// to the user's notes, or in a settings folder that is itself a link.
enum class Kept { InTheFolder, ThroughALink, InALinkedFolder };

// The folder holds the user's files, a read-only one among them and one
// read-only file named like a leftover (a save never starts over a
// read-only file), and the leftovers of four cut-short saves. A start
// removes the leftovers only, and nothing outside the settings folder.
class StartUpSweep : public ::testing::TestWithParam<Kept> {
protected:
    void SetUp() override {
        if (GetParam() == Kept::InALinkedFolder) {
            fs::create_directories(folder_.Path() / "dotfiles" / "brisvane");
            fs::create_directory_symlink("dotfiles/brisvane", settings_);
        }
        fs::create_directories(settings_);
        fs::create_directories(notes_);
        for (const UserFile& file : UsersFiles()) WriteBytes(settings_ / file.name, file.content);
        WriteBytes(settings_ / "mp3song.txt.ReadOn", "/music/pinned.mp3\r\n");
        for (const char* name : {"mp3song.txt.backup", "mp3song.txt.ReadOn"}) {
            fs::permissions(settings_ / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        fs::create_directory(settings_ / "mp3dir.txt.FoLder");
        for (const std::string& name : kLeftovers) WriteBytes(settings_ / name, "/music/hal");
    }
    void TearDown() override {
        for (const char* name : {"mp3song.txt.backup", "mp3song.txt.ReadOn"}) {
            std::error_code ignored;
            fs::permissions(settings_ / name, fs::perms::owner_write, fs::perm_options::add,
                            ignored);
        }
    }

    ScratchFolder folder_;
    const fs::path settings_ = folder_.Path() / "settings";
    const fs::path notes_ = folder_.Path() / "notes";
};

TEST_P(StartUpSweep, RemovesTheLeftoversOfCutShortSavesAndKeepsEveryFileOfTheUsers) {
    const bool linked = GetParam() == Kept::ThroughALink;
    // The song is kept as a link to a file among the user's notes, beside
    // its backups and drafts, and beside a name a save through the link
    // would leave: none of them is the settings folder's.
    const std::vector<UserFile> notes = {{"song.txt", "/music/wake.mp3\r\n"},
                                         {"song.txt.backup", "/music/old.mp3\r\n"},
                                         {"song.txt.drafts", "one\ntwo\n"},
                                         {"song.txt.AbcXyz", "/music/wak"},
                                         {"mp3song.txt.AbcXyz", "/music/wak"}};
    for (const UserFile& file : notes) WriteBytes(notes_ / file.name, file.content);
    if (linked) {
        fs::create_symlink(notes_ / "song.txt", settings_ / kSongFile);
        // A link named like a leftover is the user's too, as is its target.
        fs::create_symlink(notes_ / "song.txt.backup", settings_ / "mp3file.txt.LiNked");
    } else {
        WriteBytes(settings_ / kSongFile, "/music/wake.mp3\r\n");
    }

    const SavedSettings loaded = SettingsStore(settings_).LoadSettings();
    EXPECT_EQ(loaded.Song, "/music/wake.mp3");

    std::vector<std::string> kept = {kSongFile, "mp3song.txt.ReadOn", "mp3dir.txt.FoLder"};
    if (linked) kept.push_back("mp3file.txt.LiNked");
    for (const UserFile& file : UsersFiles()) {
        kept.push_back(file.name);
        EXPECT_EQ(ReadBytes(settings_ / file.name), file.content) << file.name;
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(settings_), kept);
    for (const UserFile& file : notes) {
        EXPECT_EQ(ReadBytes(notes_ / file.name), file.content) << file.name;
    }
    EXPECT_EQ(NamesIn(notes_).size(), notes.size());
}

std::string KeptName(const ::testing::TestParamInfo<Kept>& info) {
    switch (info.param) {
        case Kept::InTheFolder:
            return "InTheFolder";
        case Kept::ThroughALink:
            return "ThroughALink";
        case Kept::InALinkedFolder:
            return "InALinkedFolder";
    }
    return "?";
}

#ifdef _WIN32
// Windows lets a standard user make no symbolic link.
INSTANTIATE_TEST_SUITE_P(Song, StartUpSweep, ::testing::Values(Kept::InTheFolder), KeptName);
#else
INSTANTIATE_TEST_SUITE_P(Song, StartUpSweep,
                         ::testing::Values(Kept::InTheFolder, Kept::ThroughALink,
                                           Kept::InALinkedFolder),
                         KeptName);
#endif

}  // namespace
}  // namespace brisvane
