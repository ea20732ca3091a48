// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/player_launch.h"

#include <cstdint>

namespace brisvane::platform {

// Starts programs as the desktop shell does, detached from this program.
// Windows: ShellExecuteA on the desktop window, shown minimized; a parameter
// text with spaces is quoted, so the program gets it as one argument.
// Elsewhere: `file` in `directory` when it is a program there, else a bare
// `file` on PATH; the parameter text is one argument (none when empty), never
// seen by a shell. The texts reach the system as the bytes they are,
// unconverted. The result says why a program did not start: missing folder or
// file, a file that is no program, one the system cannot run.
class DesktopLauncher : public ProgramLauncher {
public:
    void Open(const std::string& file, const std::string& parameters, const std::string& directory,
              LaunchDone done) const override;
};

#ifdef _WIN32
// What a result of the Windows shell's ShellExecute says, in the program's terms.
LaunchResult ShellExecuteResult(std::intptr_t code);
#endif

}  // namespace brisvane::platform
