#include "engine/player_launch.h"

#include <memory>

namespace brisvane {

std::string LaunchFailureReason(const LaunchResult& result) {
    switch (result.outcome) {
        case LaunchResult::Outcome::Started:
            return std::string();
        case LaunchResult::Outcome::NoSuchProgram:
            return "no program of that name is in the folder or on the search path";
        case LaunchResult::Outcome::NoSuchFolder:
            return "the folder does not exist";
        case LaunchResult::Outcome::NotExecutable:
            return "it may not be run: it is not marked as a program, or access to it was denied";
        case LaunchResult::Outcome::Other:
            break;
    }
    return result.reason;
}

void StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
              const std::string& /*DocName*/, LaunchDone done) {
    // The ring must go on whatever the launch does, so nothing escapes here,
    // and `done` hears once, also from a launcher that throws after answering.
    const auto answered = std::make_shared<bool>(false);
    const LaunchDone once = [answered, done = std::move(done)](const LaunchResult& result) {
        if (*answered) return;
        *answered = true;
        if (done) done(result);
    };
    try {
        launcher.Open(state.PlayerFile, state.SongPath, state.PlayerDir, once);
    } catch (...) {
        try {
            once(LaunchResult::OtherFailure("the launch failed unexpectedly"));
        } catch (...) {
        }
    }
}

}  // namespace brisvane
