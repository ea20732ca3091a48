// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "win32_test_support.h"

#include "platform/short_path.h"
#include "platform/system_text_win32.h"

#include <gtest/gtest.h>

namespace brisvane {
namespace {

using platform::ShortPathOf;
using win32_test::SameFile;
using win32_test::TestFolder;

// Every name after the drive is at most eight characters, a dot and three.
bool IsEightDotThree(const std::string& path) {
    std::size_t start = path.find('\\');
    while (start != std::string::npos && start + 1 < path.size()) {
        const std::size_t end = path.find('\\', start + 1);
        const std::string name =
            path.substr(start + 1, (end == std::string::npos ? path.size() : end) - start - 1);
        const std::size_t dot = name.find('.');
        const std::size_t base = dot == std::string::npos ? name.size() : dot;
        const std::size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
        if (base > 8 || extension > 3 || name.find(' ') != std::string::npos) return false;
        start = end;
    }
    return true;
}

class ShortPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryA(musicFolder.c_str(), nullptr));
        ASSERT_TRUE(win32_test::WriteBytes(songFile, "ID3"));
    }

    TestFolder root{"Brisvane Short Path"};
    const std::string musicFolder = root / "Music With Spaces";
    const std::string songFile = musicFolder + "\\A Long Song Name.mp3";
};

TEST_F(ShortPathTest, ALongPathWithSpacesGetsAShortFormOfTheSameFile) {
    const std::string shortPath = ShortPathOf(songFile);

    EXPECT_NE(shortPath, songFile);
    EXPECT_TRUE(IsEightDotThree(shortPath)) << shortPath;
    EXPECT_TRUE(SameFile(shortPath, songFile)) << shortPath;
}

TEST_F(ShortPathTest, AFolderKeepsItsTrailingSeparator) {
    // The player locator stores the player's folder this way.
    const std::string shortPath = ShortPathOf(musicFolder + "\\");

    ASSERT_FALSE(shortPath.empty());
    EXPECT_EQ(shortPath.back(), '\\');
    EXPECT_TRUE(IsEightDotThree(shortPath)) << shortPath;
    EXPECT_TRUE(SameFile(shortPath, musicFolder)) << shortPath;
}

TEST_F(ShortPathTest, TheDoubledSeparatorOfTheDriveRootStillNamesTheFile) {
    // A file picked in c:\ reaches the conversion as C:\\name.
    const std::string file =
        "C:\\Brisvane Root Song " + std::to_string(GetCurrentProcessId()) + ".mp3";
    ASSERT_TRUE(win32_test::WriteBytes(file, "ID3"));
    struct RemoveOnExit {
        const std::string& path;
        ~RemoveOnExit() { DeleteFileA(path.c_str()); }
    } removeOnExit{file};

    const std::string shortFile = ShortPathOf("C:\\\\" + file.substr(3));
    EXPECT_TRUE(SameFile(shortFile, file)) << shortFile;
    EXPECT_EQ(shortFile.find(' '), std::string::npos) << shortFile;

    const std::string shortRoot = ShortPathOf("C:\\\\");
    EXPECT_TRUE(SameFile(shortRoot, "C:\\")) << shortRoot;
}

TEST_F(ShortPathTest, AMissingPathGivesTheEmptyText) {
    for (const std::string& missing :
         {musicFolder + "\\Gone Song.mp3", root / "Gone Folder\\A Long Song Name.mp3",
          root / "Gone Folder\\", std::string()}) {
        EXPECT_EQ(ShortPathOf(missing), "") << missing;
    }
}

// The settings files and the shell's A functions see the ANSI code page, in
// which most names of the world cannot be written; their short forms can.
TEST_F(ShortPathTest, ANameOutsideTheCodePageGetsAShortFormInItThatNamesTheFile) {
    ASSERT_EQ(GetACP(), 1252u) << "the suite's locale gives wine's en-US code page";
    const std::wstring folder = win32_test::WideOfAscii(root.Path());
    for (const std::wstring& name :
         {std::wstring(L"\u65e5\u672c song.mp3"),
          std::wstring(L"\u30d7\u30ec\u30fc\u30e4\u30fc.exe"), std::wstring(L"M\u0101ra.mp3"),
          std::wstring(L"M\u00fcsik f\u00fcr mich.mp3")}) {
        const std::wstring file = folder + L"\\" + name;
        ASSERT_TRUE(win32_test::MakeFile(file));
        const std::string shortPath = ShortPathOf(win32_test::Utf8Of(file));
        ASSERT_FALSE(shortPath.empty()) << win32_test::Utf8Of(file);
        EXPECT_TRUE(IsEightDotThree(shortPath)) << shortPath;
        EXPECT_TRUE(SameFile(shortPath, file)) << shortPath;
    }
}

TEST(AnsiFromWide, SpellsEachCharacterAsItselfOrNotAtAll) {
    ASSERT_EQ(GetACP(), 1252u) << "the suite's locale gives wine's en-US code page";
    const struct {
        std::wstring wide;
        std::optional<std::string> ansi;
    } cases[] = {
        {L"C:\\MUSIC\\SONG.MP3", "C:\\MUSIC\\SONG.MP3"},
        {L"", ""},
        {L"M\u00fcsik \u20ac.mp3", "M\xfcsik \x80.mp3"},  // both in code page 1252
        {L"M\u0101ra.mp3", std::nullopt},                 // not "Mara.mp3", which is another file
        {L"\u65e5\u672c.mp3", std::nullopt},              // not "??.mp3"
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(platform::AnsiFromWide(entry.wide), entry.ansi)
            << std::string(entry.wide.begin(), entry.wide.end());
    }
}

TEST(WideFromUtf8, RefusesBytesThatAreNotUtf8) {
    EXPECT_EQ(platform::WideFromUtf8("M\xc3\xbcsik"), std::wstring(L"M\u00fcsik"));
    EXPECT_EQ(platform::WideFromUtf8(""), std::wstring());
    EXPECT_EQ(platform::WideFromUtf8("M\xfcsik"), std::nullopt);  // code page 1252's ü
    // Such a path names no file.
    EXPECT_EQ(ShortPathOf("C:\\M\xfcsik"), "");
}

// Makes folders and a file under `base`, every name already short, so that
// the file's path is exactly `length` characters long.
std::string ExistingPathOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    const auto remaining = [&] { return length - path.size(); };
    auto addFolder = [&](std::size_t nameLength) {
        path += "\\" + std::string(nameLength, 'D');
        CreateDirectoryA(path.c_str(), nullptr);
    };
    while (remaining() > 10) addFolder(8);
    if (remaining() == 10) addFolder(4);
    path += "\\" + std::string(remaining() - 1, 'F');
    win32_test::WriteBytes(path, "ID3");
    return path;
}

TEST_F(ShortPathTest, AShortFormMustFitIn163Characters) {
    // The buffer holds 164 characters with the terminator.
    const std::string base = ShortPathOf(root.Path());
    ASSERT_FALSE(base.empty());
    ASSERT_LT(base.size(), 150u);

    const std::string fits = ExistingPathOfLength(base, 163);
    EXPECT_EQ(ShortPathOf(fits), fits);

    const std::string tooLong = ExistingPathOfLength(base, 164);
    ASSERT_TRUE(win32_test::Exists(tooLong));
    EXPECT_EQ(ShortPathOf(tooLong), "");
}

}  // namespace
}  // namespace brisvane
