// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the song setting in a folder over and over, the two kill-loop values
// in turn, until it is killed; with "player", the two kill-loop players.
// Writes one byte to its output once it begins.
//   settings_saver FOLDER [player]

#include "kill_loop_values.h"
#include "settings/settings_files.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [player]\n", argv[0]);
        return 2;
    }
    const brisvane::SettingsStore store(argv[1]);
    const std::string* values[] = {&brisvane::testing::kLongSong, &brisvane::testing::kShortSong};
    if (::write(STDOUT_FILENO, "+", 1) != 1) return 1;
    if (argc == 3) {
        // The other player first: the test sets the first one before each start.
        for (unsigned long i = 1;; ++i) {
            const brisvane::testing::KillLoopPlayer& player = brisvane::testing::kPlayers[i % 2];
            store.WritePlayer(player.location, player.folder, player.file);
        }
    }
    for (unsigned long i = 0;; ++i) store.WriteSetting(brisvane::kSongFile, *values[i % 2]);
}
