/*
 * Records a choice made in a locator, first in the running alarm state and then in the settings,
 * where the same values are written. The player's location text goes to the settings only, not
 * into the state.
 */
#include "ui/locator_choice.h"

#include "engine/alarm_state.h"
#include "settings/settings_files.h"

namespace brisvane::ui {

void StorePlayerChoice(const PlayerChoice& choice, AlarmState& state,
                       const SettingsStore& settings) {
    state.PlayerDir = choice.directory;
    state.PlayerFile = choice.file;
    settings.WriteSetting(kPlayerLocationFile, choice.location);
    settings.WriteSetting(kPlayerDirFile, state.PlayerDir);
    settings.WriteSetting(kPlayerFileFile, state.PlayerFile);
}

void StoreSongChoice(const std::string& songPath, AlarmState& state,
                     const SettingsStore& settings) {
    state.SongPath = songPath;
    settings.WriteSetting(kSongFile, state.SongPath);
}

}  // namespace brisvane::ui
