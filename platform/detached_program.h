// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brisvane::platform {

// A program to start detached from this one. All texts are the bytes the
// system gets, unconverted.
struct DetachedProgram {
    std::string path;                    // the program file, found already: no PATH search
    std::vector<std::string> arguments;  // after its own name
    std::string directory;               // where it runs; empty: here
    bool reportEnd = false;              // also wait for its end and report its status
};

// How a detached start went, as the system put it.
struct DetachedEnd {
    enum class Failed { Nothing, Folder, Exec };

    Failed failed = Failed::Nothing;  // Nothing: the program was started
    int error = 0;                    // errno of the step that failed (Exec: also the spawn's)
    int status = 0;                   // with reportEnd: its wait status once it ended
};

using DetachedDone = std::function<void(const DetachedEnd&)>;

// Starts the program in a session of its own, with no descriptor of this
// program's but 0 to 2, no signal blocked and every signal's action the
// default. It is never waited for here: its end is noticed from the Qt event
// loop, where it is reaped, and it runs on when this program ends. Returns
// once the program's process runs it, or failed to; `done` is called once,
// later, from the event loop, when the program has been started, or, with
// reportEnd, once it has ended. When not even the start could be tried,
// returns the errno of what failed and never calls `done`; 0 otherwise.
int StartDetached(const DetachedProgram& program, DetachedDone done);

}  // namespace brisvane::platform
