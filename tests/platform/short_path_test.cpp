// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/short_path.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brisvane::platform {
namespace {

namespace fs = std::filesystem;

// Checks that ShortPathOf turns different spellings of one existing path into the same canonical
// text, and gives the empty text when the path leads to nothing. Both tests build their files and
// links in a scratch folder and compare plain strings.
TEST(ShortPathOf, GivesTheCanonicalPathOfAnExistingFile) {
    testing::ScratchFolder folder;
    // The scratch folder is made canonical first: if it were itself reached through a link, the
    // expected text would keep that link and never match.
    const fs::path dir = fs::canonical(folder.Path()) / "Müsik für mich";  // UTF-8
    fs::create_directory(dir);
    const fs::path song = dir / "wake up song.mp3";
    testing::WriteBytes(song, "");
    fs::create_symlink(song, folder.Path() / "link.mp3");
    fs::create_directory_symlink(dir, folder.Path() / "music-link");

    const std::string expected = song.string();
    EXPECT_EQ(ShortPathOf(song.string()), expected);
    EXPECT_EQ(ShortPathOf((folder.Path() / "link.mp3").string()), expected);
    EXPECT_EQ(ShortPathOf((folder.Path() / "music-link" / "wake up song.mp3").string()), expected);
    EXPECT_EQ(ShortPathOf(dir.string() + "//wake up song.mp3"), expected);
    // The dot stays in the folder, the two dots leave it, and its name enters it again.
    EXPECT_EQ(ShortPathOf(dir.string() + "/./../Müsik für mich/wake up song.mp3"), expected);
    EXPECT_EQ(ShortPathOf(dir.string() + "/"), dir.string());
}

TEST(ShortPathOf, GivesTheEmptyTextForAPathThatDoesNotExist) {
    testing::ScratchFolder folder;
    // The link itself exists but its target is never made, so finding the link is not enough.
    fs::create_symlink(folder.Path() / "gone.mp3", folder.Path() / "dangling.mp3");
    EXPECT_EQ(ShortPathOf((folder.Path() / "missing.mp3").string()), "");
    EXPECT_EQ(ShortPathOf((folder.Path() / "dangling.mp3").string()), "");
    EXPECT_EQ(ShortPathOf(""), "");
}

}  // namespace
}  // namespace brisvane::platform
