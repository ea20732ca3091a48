// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"

#include <functional>
#include <string>
#include <utility>

namespace brisvane {

// How a launch went, in the program's own terms; each system's launcher
// translates its own codes into these.
struct LaunchResult {
    enum class Outcome { Started, NoSuchProgram, NoSuchFolder, NotExecutable, Other };

    Outcome outcome = Outcome::Started;
    // Other only: why the program did not start, in a few words.
    std::string reason;

    bool Started() const { return outcome == Outcome::Started; }
    static LaunchResult Failed(Outcome outcome) { return {outcome, std::string()}; }
    static LaunchResult OtherFailure(std::string reason) {
        return {Outcome::Other, std::move(reason)};
    }
};

// Why a launch with this result did not start the program, in a few words.
std::string LaunchFailureReason(const LaunchResult& result);

// Called once with how a launch went.
using LaunchDone = std::function<void(const LaunchResult&)>;

// Starts a program the way the desktop shell opens one: `file` is looked for
// in `directory` first, `parameters` is the whole parameter text, and the
// program runs detached and minimized where the platform knows that state.
// `done` learns how it went, once: before Open returns, or later, when the
// system has answered. Implementations must not throw.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual void Open(const std::string& file, const std::string& parameters,
                      const std::string& directory, LaunchDone done) const = 0;
};

// What a ring's start of the player came to.
struct PlayerStart {
    LaunchResult launch;
    // The saved song's name holds a NUL byte, so it names no file: the player
    // was started without it.
    bool songLeftOut = false;
};

using PlayerStartDone = std::function<void(const PlayerStart&)>;

// Starts the player with the wake-up song, without waiting for it. `DocName`
// is not used. A player file or folder holding a NUL byte names no file:
// nothing is started then. `done` learns how it went, once; nothing is thrown.
void StartDoc(const AlarmState& state, const ProgramLauncher& launcher, const std::string& DocName,
              PlayerStartDone done);

}  // namespace brisvane
