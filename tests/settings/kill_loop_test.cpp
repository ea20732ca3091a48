// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A save killed at any point: a small saver process writes the song setting,
// or the player, over and over and is killed at random moments, a few
// hundred times, each kill landing anywhere in the first few saves.

#include "kill_loop_values.h"
#include "settings/settings_files.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace brisvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kKills = 300;
constexpr auto kTimeBound = 20s;

std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != kSongFile) names.push_back(name);
    }
    return names;
}

// Whether the six letters after the last dot are spelt as a word is (all of
// one case, or a capital and small ones), which the start-up sweep keeps as
// the user's own.
bool SpeltAsAWord(const std::string& name) {
    const std::string letters = name.substr(name.rfind('.') + 1);
    const auto capitals =
        std::count_if(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return capitals == 0 || capitals == static_cast<long>(letters.size()) ||
           (capitals == 1 && letters[0] <= 'Z');
}

// Spins until `delay` has passed, so that the kill lands at that moment.
void Spin(std::chrono::steady_clock::duration delay) {
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Starts the saver on `folder`, saving the player when `player` is set;
// returns its pid once it has begun saving.
pid_t StartSaver(const fs::path& folder, bool player = false) {
    int output[2];
    if (::pipe(output) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string program = BRISVANE_SETTINGS_SAVER;
    std::string folderArgument = folder.string();
    std::string playerArgument = "player";
    char* argv[] = {program.data(), folderArgument.data(), player ? playerArgument.data() : nullptr,
                    nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    char begun = 0;
    if (pid > 0 && ::read(output[0], &begun, 1) != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ::close(output[0]);
    return pid;
}

TEST(KillLoop, ASaveKilledAnywhereLeavesAWholeFileAndTheNextStartRemovesWhatItLeft) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    const fs::path file = folder.Path() / kSongFile;
    // Kills land anywhere from the saver's start to about four saves later.
    const auto started = std::chrono::steady_clock::now();
    store.WriteSetting(kSongFile, kLongSong);
    store.WriteSetting(kSongFile, kShortSong);
    const auto saveTime = (std::chrono::steady_clock::now() - started) / 2;

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, saveTime.count() * 4);
    SCOPED_TRACE("seed " + std::to_string(seed));

    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    int kills = 0, killsLeavingATemporaryFile = 0, keptAsTheUsers = 0, cutShort = 0;
    while (kills < kKills && std::chrono::steady_clock::now() < deadline) {
        const pid_t saver = StartSaver(folder.Path());
        ASSERT_GT(saver, 0) << "the saver did not start";
        Spin(std::chrono::steady_clock::duration(delay(random)));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        ++kills;

        const std::string content = ReadBytes(file);
        if (content != kShortSong + "\r\n" && content != kLongSong + "\r\n") {
            if (cutShort++ == 0) {
                ADD_FAILURE() << "kill " << kills << " left " << content.size() << " bytes";
            }
        }
        if (!TemporaryFilesIn(folder.Path()).empty()) ++killsLeavingATemporaryFile;

        // The next start removes what the killed save left, but for a name
        // that could be the user's.
        (void)store.LoadSettings();
        for (const std::string& left : TemporaryFilesIn(folder.Path())) {
            if (!SpeltAsAWord(left)) {
                ADD_FAILURE() << "after kill " << kills << " the next start left " << left;
            }
            ++keptAsTheUsers;
            fs::remove(folder.Path() / left);
        }
    }
    std::cout << kills << " kills, " << killsLeavingATemporaryFile
              << " of them left a temporary file, " << keptAsTheUsers
              << " left after the next start (spelt as a word), " << cutShort
              << " files cut short\n";
    EXPECT_EQ(cutShort, 0);
    EXPECT_GE(kills, kKills / 3) << "too few kills within the time bound";
}

// The player's three files written one after another: a kill between two of
// them must never load as a folder of one choice and a file name of another.
TEST(KillLoop, APlayerSaveKilledAnywhereLoadsOneWholeChoiceOrNone) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    // Kills land anywhere from the saver's start to a little past the time
    // a whole player save takes here.
    const auto started = std::chrono::steady_clock::now();
    store.WritePlayer(kPlayers[1].location, kPlayers[1].folder, kPlayers[1].file);
    const auto saveTime = std::chrono::steady_clock::now() - started;

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, saveTime.count() * 3 / 2);
    SCOPED_TRACE("seed " + std::to_string(seed));

    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    int kills = 0, halves = 0, mixed = 0;
    while (kills < kKills && std::chrono::steady_clock::now() < deadline) {
        store.WritePlayer(kPlayers[0].location, kPlayers[0].folder, kPlayers[0].file);
        const pid_t saver = StartSaver(folder.Path(), true);
        ASSERT_GT(saver, 0) << "the saver did not start";
        Spin(std::chrono::steady_clock::duration(delay(random)));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        ++kills;

        std::string notices;
        const SavedSettings loaded = store.LoadSettings(notices);
        bool whole = false;
        for (const KillLoopPlayer& player : kPlayers) {
            whole =
                whole || (loaded.PlayerLocation == player.location &&
                          loaded.PlayerDir == player.folder && loaded.PlayerFile == player.file);
        }
        const bool none = loaded.PlayerDir.empty() && loaded.PlayerFile.empty() &&
                          notices.find(loaded.PlayerLocation) != std::string::npos;
        if (none) ++halves;
        if (!whole && !none && mixed++ == 0) {
            ADD_FAILURE() << "kill " << kills << " loaded the folder " << loaded.PlayerDir.size()
                          << " bytes long and the file name \"" << loaded.PlayerFile << "\"";
        }
    }
    std::cout << kills << " kills of a player save, " << halves
              << " of them left half a choice, which loaded as none, " << mixed
              << " loaded as a mix\n";
    EXPECT_EQ(mixed, 0);
    EXPECT_GE(kills, kKills / 3) << "too few kills within the time bound";
}

}  // namespace
}  // namespace brisvane::testing
