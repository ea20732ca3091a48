#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace brisvane {

// A settings file could not be written; what() names the file and the reason.
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ThrowWriteError(const std::string& file, const std::string& reason) {
    throw SettingsWriteError("Could not write the settings file " + file + ": " + reason);
}

[[noreturn]] inline void ThrowWriteError(const std::filesystem::path& file,
                                         const std::string& reason) {
    ThrowWriteError(file.string(), reason);
}

}  // namespace brisvane
