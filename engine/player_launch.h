#pragma once

#include "engine/alarm_state.h"

#include <cstdint>
#include <string>

namespace brisvane {

// Starts a program the way the desktop shell opens one: `file` is looked for
// in `directory` first, `parameters` is the whole parameter text, and the
// program runs detached and minimized where the platform knows that state.
// Returns the platform's result code, counted as the Windows shell counts
// (see below); implementations must not throw.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual std::int32_t Open(const std::string& file, const std::string& parameters,
                              const std::string& directory) const = 0;
};

// Launch results as the Windows shell gives them: above 32 the program was
// started, at or below 32 the result says why not. Launchers on other systems
// answer in the same terms.
constexpr bool LaunchStarted(std::int32_t result) { return result > 32; }
inline constexpr std::int32_t kLaunchOutOfResources = 0;
inline constexpr std::int32_t kLaunchFileNotFound = 2;
inline constexpr std::int32_t kLaunchPathNotFound = 3;
inline constexpr std::int32_t kLaunchAccessDenied = 5;
inline constexpr std::int32_t kLaunchOutOfMemory = 8;
inline constexpr std::int32_t kLaunchBadFormat = 11;

// Why a launch with this result did not start the program, in a few words.
std::string LaunchFailureReason(std::int32_t result);

// Starts the player with the wake-up song, without waiting for it. `DocName`
// is not used. The launcher's result is returned; nothing is thrown.
std::int32_t StartDoc(const AlarmState& state, const ProgramLauncher& launcher,
                      const std::string& DocName);

}  // namespace brisvane
