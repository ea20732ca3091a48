// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "win32_test_support.h"

#include "engine/player_launch.h"
#include "platform/desktop_launcher.h"
#include "platform/short_path.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace brisvane {
namespace {

using Outcome = LaunchResult::Outcome;
using platform::DesktopLauncher;
using platform::ShortPathOf;
using win32_test::TestFolder;

constexpr const char* kPlayerFile = "Wake Player.exe";

// What the recorder wrote about its start.
struct Record {
    std::string show;
    std::string directory;
    std::string command;
    std::vector<std::string> arguments;
};

std::optional<Record> ParseRecord(const std::string& text) {
    Record record;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "show") record.show = value;
        if (key == "directory") record.directory = value;
        if (key == "command") record.command = value;
        if (key == "argument") record.arguments.push_back(value);
    }
    return record;
}

// A player folder whose long name has spaces, holding the recorder as
// "Wake Player.exe", and a song whose long path has spaces.
class DesktopLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryA(playerFolder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(musicFolder.c_str(), nullptr));
        ASSERT_TRUE(
            CopyFileA((win32_test::ProgramFolder() + "\\brisvane_player_recorder.exe").c_str(),
                      (playerFolder + "\\" + kPlayerFile).c_str(), FALSE));
        ASSERT_TRUE(win32_test::WriteBytes(songFile, "ID3"));
        ASSERT_TRUE(SetEnvironmentVariableA("BRISVANE_RECORD_FILE", recordFile.c_str()));

        // As the player locator stores them.
        state.PlayerDir = ShortPathOf(playerFolder + "\\");
        state.PlayerFile = kPlayerFile;
        ASSERT_FALSE(state.PlayerDir.empty());
    }

    // The recorder runs on its own; wait a bounded time for its record.
    std::optional<Record> WaitForRecord() const {
        const ULONGLONG deadline = GetTickCount64() + 15000;
        while (GetTickCount64() < deadline) {
            if (const auto text = win32_test::ReadBytes(recordFile)) return ParseRecord(*text);
            Sleep(20);
        }
        return std::nullopt;
    }

    // The shell answers before the launch returns.
    LaunchResult Start() const {
        LaunchResult answer = LaunchResult::OtherFailure("no answer");
        StartDoc(state, launcher, "",
                 [&answer](const PlayerStart& start) { answer = start.launch; });
        return answer;
    }

    TestFolder root{"Brisvane Launch"};
    const std::string playerFolder = root / "Player Folder";
    const std::string musicFolder = root / "Music Folder";
    const std::string songFile = musicFolder + "\\Morning Song.mp3";
    const std::string recordFile = root / "record.txt";
    AlarmState state;
    DesktopLauncher launcher;
};

TEST_F(DesktopLauncherTest, StartsThePlayerByBareNameInItsFolderMinimizedWithTheSong) {
    state.SongPath = ShortPathOf(songFile);
    ASSERT_FALSE(state.SongPath.empty());
    ASSERT_EQ(state.SongPath.find(' '), std::string::npos);

    EXPECT_TRUE(Start().Started());

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record) << "the player did not start";
    EXPECT_EQ(record->arguments, std::vector<std::string>{state.SongPath});
    EXPECT_TRUE(win32_test::SameFile(record->directory, playerFolder)) << record->directory;
    EXPECT_EQ(record->show, std::to_string(SW_SHOWMINIMIZED));
}

// A volume without 8.3 names gives the long path back, spaces and all, as a
// hand-edited settings file may hold it too: still one argument.
TEST_F(DesktopLauncherTest, ASongPathWithSpacesReachesThePlayerAsOneArgument) {
    const struct {
        const char* stored;
        const char* argument;
    } cases[] = {
        {"C:\\My Music\\Morning Song.mp3", "C:\\My Music\\Morning Song.mp3"},
        {"D:\\Music\\Tab\tSong.mp3", "D:\\Music\\Tab\tSong.mp3"},
        // Quoted by the user already: not quoted again.
        {"\"C:\\My Music\\Morning Song.mp3\"", "C:\\My Music\\Morning Song.mp3"},
        // Trailing backslashes stay backslashes, not an escaped quote.
        {"C:\\My Music\\", "C:\\My Music\\"},
        {"C:\\My Music\\\\", "C:\\My Music\\\\"},
    };
    for (const auto& c : cases) {
        DeleteFileA(recordFile.c_str());
        state.SongPath = c.stored;

        EXPECT_TRUE(Start().Started()) << c.stored;

        const std::optional<Record> record = WaitForRecord();
        ASSERT_TRUE(record) << "the player did not start for " << c.stored;
        EXPECT_EQ(record->arguments, std::vector<std::string>{c.argument}) << c.stored;
    }
}

TEST_F(DesktopLauncherTest, TheRealLongPathOfASongWithSpacesIsOneArgument) {
    state.SongPath = songFile;

    EXPECT_TRUE(Start().Started());

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record) << "the player did not start";
    ASSERT_EQ(record->arguments.size(), 1u);
    EXPECT_TRUE(win32_test::SameFile(record->arguments.front(), songFile))
        << record->arguments.front();
}

TEST_F(DesktopLauncherTest, AnEmptySongPassesNoArgument) {
    state.SongPath.clear();

    EXPECT_TRUE(Start().Started());

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record) << "the player did not start";
    EXPECT_TRUE(record->arguments.empty());
}

TEST_F(DesktopLauncherTest, APlayerMissingFromItsFolderIsNotStartedFromElsewhere) {
    // "Wake Player.exe" exists, but not in the folder named now.
    const std::string emptyFolder = root / "Empty Folder";
    ASSERT_TRUE(CreateDirectoryA(emptyFolder.c_str(), nullptr));
    state.PlayerDir = ShortPathOf(emptyFolder + "\\");
    state.SongPath = ShortPathOf(songFile);

    EXPECT_EQ(Start().outcome, Outcome::NoSuchProgram);
}

TEST_F(DesktopLauncherTest, AllTextsEmptyIsStillTriedAndStartsNothing) {
    state = AlarmState();

    EXPECT_FALSE(Start().Started());
}

}  // namespace
}  // namespace brisvane
