#include "engine/player_launch.h"

namespace brisvane {

std::int32_t StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
                      const std::string& /*DocName*/) {
    // The ring must go on whatever the launch does, so nothing escapes here.
    try {
        return launcher.Open(state.PlayerFile, state.SongPath, state.PlayerDir);
    } catch (...) {
        return 0;
    }
}

}  // namespace brisvane
