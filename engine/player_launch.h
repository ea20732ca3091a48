#pragma once

#include "engine/alarm_state.h"

#include <cstdint>
#include <string>

namespace brisvane {

// Starts a program the way the desktop shell opens one: `file` is looked for
// in `directory` first, `parameters` is the whole parameter text, and the
// program runs detached and minimized where the platform knows that state.
// Returns the platform's result code; implementations must not throw.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual std::int32_t Open(const std::string& file, const std::string& parameters,
                              const std::string& directory) const = 0;
};

// Starts the player with the wake-up song, without waiting for it. `DocName`
// is not used. Every failure is ignored: the result is only returned.
std::int32_t StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
                      const std::string& DocName);

}  // namespace brisvane
