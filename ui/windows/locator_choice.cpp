// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/locator_choice.h"

#include "engine/alarm_state.h"
#include "settings/settings_files.h"

namespace brisvane::ui {

void StorePlayerChoice(const PlayerChoice& choice, AlarmState& state,
                       const SettingsStore& settings) {
    // A value the files cannot hold stops the choice before anything changes,
    // so the folder and the file name are never stored apart.
    settings.CheckValue(kPlayerLocationFile, choice.location);
    settings.CheckValue(kPlayerDirFile, choice.directory);
    settings.CheckValue(kPlayerFileFile, choice.file);
    // Taken once it is saved: a save that fails leaves the alarm with the
    // choice the files still hold.
    settings.WritePlayer(choice.location, choice.directory, choice.file);
    state.PlayerDir = choice.directory;
    state.PlayerFile = choice.file;
}

void StoreSongChoice(const std::string& songPath, AlarmState& state,
                     const SettingsStore& settings) {
    settings.CheckValue(kSongFile, songPath);
    settings.WriteSetting(kSongFile, songPath);
    state.SongPath = songPath;
}

}  // namespace brisvane::ui
