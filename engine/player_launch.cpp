#include "engine/player_launch.h"

namespace brisvane {

std::string LaunchFailureReason(std::int32_t result) {
    switch (result) {
        case kLaunchOutOfResources:
            return "the system is out of memory or resources";
        case kLaunchFileNotFound:
            return "no program of that name is in the folder or on the search path";
        case kLaunchPathNotFound:
            return "the folder does not exist";
        case kLaunchAccessDenied:
            return "it may not be run: it is not marked as a program, or access to it was denied";
        case kLaunchOutOfMemory:
            return "there is not enough memory";
        case kLaunchBadFormat:
            return "it is not a program this system can run";
        case 26:  // SE_ERR_SHARE
            return "it is in use by another program";
        case 27:  // SE_ERR_ASSOCINCOMPLETE
        case 31:  // SE_ERR_NOASSOC
            return "no program is set to open files of its kind";
        case 28:  // SE_ERR_DDETIMEOUT
        case 29:  // SE_ERR_DDEFAIL
        case 30:  // SE_ERR_DDEBUSY
            return "the shell could not hand it over";
        case 32:  // SE_ERR_DLLNOTFOUND
            return "a library it needs was not found";
        default:
            return "the system answered " + std::to_string(result);
    }
}

std::int32_t StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
                      const std::string& /*DocName*/) {
    // The ring must go on whatever the launch does, so nothing escapes here.
    try {
        return launcher.Open(state.PlayerFile, state.SongPath, state.PlayerDir);
    } catch (...) {
        return kLaunchOutOfResources;
    }
}

}  // namespace brisvane
