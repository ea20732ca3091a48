// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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

namespace {

// The system cuts a name at its first NUL byte, which would name another file.
bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace

void StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
              const std::string& /*DocName*/, PlayerStartDone done) {
    // The ring must go on whatever the launch does, so nothing escapes here,
    // and `done` hears once, also from a launcher that throws after answering.
    const bool songLeftOut = HoldsNul(state.SongPath);
    const auto answered = std::make_shared<bool>(false);
    const LaunchDone once = [answered, songLeftOut,
                             done = std::move(done)](const LaunchResult& result) {
        if (*answered) return;
        *answered = true;
        if (done) done(PlayerStart{result, songLeftOut});
    };
    try {
        if (HoldsNul(state.PlayerFile) || HoldsNul(state.PlayerDir)) {
            return once(LaunchResult::OtherFailure("the saved player name holds a NUL byte"));
        }
        launcher.Open(state.PlayerFile, songLeftOut ? std::string() : state.SongPath,
                      state.PlayerDir, once);
    } catch (...) {
        try {
            once(LaunchResult::OtherFailure("the launch failed unexpectedly"));
        } catch (...) {
        }
    }
}

}  // namespace brisvane
