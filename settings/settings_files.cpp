#include "settings/settings_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

namespace brisvane {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void ThrowWriteError(const fs::path& file, const std::string& reason) {
    throw SettingsWriteError("Could not write the settings file " + file.string() + ": " + reason);
}

std::string ErrnoText(int error) { return std::strerror(error); }

// A name beside the target that no other writer is likely to pick.
fs::path TemporaryNameFor(const fs::path& target) {
    std::random_device random;
    const unsigned long suffix =
        std::uniform_int_distribution<unsigned long>(0, 0xFFFFFFFFul)(random);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", suffix);
    fs::path name = target;
    name += ".";
    name += hex;
    name += ".tmp";
    return name;
}

// Writes `content` to `file`; failures are reported under the name of `target`,
// the file the user knows.
void WriteWholeFile(const fs::path& file, const std::string& content, const fs::path& target) {
    errno = 0;
    FileHandle handle(std::fopen(file.string().c_str(), "wb"));
    if (!handle) ThrowWriteError(target, ErrnoText(errno));
    if (std::fwrite(content.data(), 1, content.size(), handle.get()) != content.size() ||
        std::fflush(handle.get()) != 0) {
        ThrowWriteError(target, ErrnoText(errno));
    }
    // fclose reports errors that the buffered writes could not, such as a full disk.
    if (std::fclose(handle.release()) != 0) ThrowWriteError(target, ErrnoText(errno));
}

}  // namespace

fs::path DefaultSettingsFolder() {
#ifdef _WIN32
    return fs::path("c:\\");
#else
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') return fs::path(configHome) / "brisvane";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "") / ".config" / "brisvane";
#endif
}

SettingsStore::SettingsStore(fs::path folder) : folder_(std::move(folder)) {}

SavedSettings SettingsStore::LoadSettings() const {
    SavedSettings saved;
    saved.Song = ReadSetting(kSongFile);
    saved.PlayerLocation = ReadSetting(kPlayerLocationFile);
    saved.PlayerDir = ReadSetting(kPlayerDirFile);
    saved.PlayerFile = ReadSetting(kPlayerFileFile);
    return saved;
}

std::string SettingsStore::ReadSetting(const std::string& fileName) const {
    const fs::path file = folder_ / fileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return {};
    FileHandle handle(std::fopen(file.string().c_str(), "rb"));
    if (!handle) return {};

    // The line ends at the first CR; a bare LF belongs to the value. Whatever
    // cannot be read leaves the value as far as it got.
    std::string value;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, handle.get())) > 0) {
        const void* cr = std::memchr(buffer, '\r', got);
        if (cr != nullptr) {
            value.append(buffer, static_cast<std::size_t>(static_cast<const char*>(cr) - buffer));
            return value;
        }
        value.append(buffer, got);
    }
    return value;
}

void SettingsStore::WriteSetting(const std::string& fileName, const std::string& value) const {
    const fs::path target = folder_ / fileName;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) ThrowWriteError(target, error.message());

    const fs::path temporary = TemporaryNameFor(target);
    try {
        WriteWholeFile(temporary, value + "\r\n", target);
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
    fs::rename(temporary, target, error);
    if (error) {
        const std::string reason = error.message();
        fs::remove(temporary, error);
        ThrowWriteError(target, reason);
    }
}

}  // namespace brisvane
