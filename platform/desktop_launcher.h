#pragma once

#include "engine/player_launch.h"

namespace brisvane::platform {

// Starts programs as the desktop shell does, detached from this program.
// Windows: ShellExecuteA on the desktop window, shown minimized. Elsewhere:
// `file` in `directory` when it is a program there, else a bare `file` on
// PATH; the parameter text is one argument (none when empty), never seen by a
// shell. The texts reach the system as the bytes they are, unconverted. The
// result says why a program did not start: missing folder or file, a file
// that is no program, one the system cannot run.
class DesktopLauncher : public ProgramLauncher {
public:
    std::int32_t Open(const std::string& file, const std::string& parameters,
                      const std::string& directory) const override;
};

}  // namespace brisvane::platform
