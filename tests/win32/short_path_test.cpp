#include "win32_test_support.h"

#include "platform/short_path.h"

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
