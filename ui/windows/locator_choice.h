// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace brisvane {
struct AlarmState;
class SettingsStore;
}  // namespace brisvane

namespace brisvane::ui {

// The player chosen in the player locator; texts in the system's 8-bit encoding.
struct PlayerChoice {
    std::string location;   // the program's short path, shown again next start
    std::string directory;  // its directory's short form, ending in the separator
    std::string file;       // its bare file name, long form
};

// Keeps the player in the alarm state, then writes the player location,
// directory and file settings in that order. A value no settings file can
// hold throws SettingsWriteError before anything is kept or written; a
// failed write throws it too, and the files keep the old choice whole (or,
// for a rename that fails part-way, one the next start refuses).
void StorePlayerChoice(const PlayerChoice& choice, AlarmState& state,
                       const SettingsStore& settings);

// Keeps the song in the alarm state, then writes the song setting; a value
// the file cannot hold changes nothing.
void StoreSongChoice(const std::string& songPath, AlarmState& state, const SettingsStore& settings);

}  // namespace brisvane::ui
