#include "settings/settings_files.h"

#include "settings/file_replace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace brisvane {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens by the path's own characters: on Windows a folder such as the user's
// application data may hold names the 8-bit code page cannot spell.
std::FILE* OpenForReading(const fs::path& file) {
#ifdef _WIN32
    return _wfopen(file.c_str(), L"rb");
#else
    return std::fopen(file.c_str(), "rb");
#endif
}

constexpr const char* kSettingFiles[] = {kSongFile, kPlayerLocationFile, kPlayerDirFile,
                                         kPlayerFileFile};

#ifndef _WIN32
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The home folder the user database gives the user running the program; the
// empty text when it gives none.
std::string UserDatabaseHome() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}
#endif

}  // namespace

#ifndef _WIN32
fs::path SettingsFolderFrom(const char* configHome, const char* home,
                            const char* userDatabaseHome) {
    // A relative or empty value is no folder: the settings would land
    // wherever the program happened to start.
    if (IsAbsolute(configHome)) return fs::path(configHome) / "brisvane";
    if (IsAbsolute(home)) return fs::path(home) / ".config" / "brisvane";
    if (IsAbsolute(userDatabaseHome)) return fs::path(userDatabaseHome) / ".config" / "brisvane";
    return {};
}
#endif

fs::path DefaultSettingsFolder() {
#ifdef _WIN32
    // The user's own roaming application data: a standard user cannot
    // create files in the root of drive C.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData != nullptr && appData[0] != L'\0') return fs::path(appData) / "Brisvane";
    return fs::path("c:\\");
#else
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The user database only when the environment gives no folder.
    const std::string userHome =
        IsAbsolute(configHome) || IsAbsolute(home) ? std::string() : UserDatabaseHome();
    return SettingsFolderFrom(configHome, home, userHome.c_str());
#endif
}

fs::path EarlierSettingsFolder() {
#ifdef _WIN32
    return fs::path("c:\\");
#else
    return {};
#endif
}

SettingsStore::SettingsStore(fs::path folder, fs::path earlierFolder)
    : folder_(std::move(folder)), earlierFolder_(std::move(earlierFolder)) {}

SavedSettings SettingsStore::LoadSettings() const {
    if (!folder_.empty()) {
        for (const char* name : kSettingFiles) RemoveLeftoverTemporaries(folder_ / name);
    }
    SavedSettings saved;
    saved.Song = ReadSetting(kSongFile);
    saved.PlayerLocation = ReadSetting(kPlayerLocationFile);
    saved.PlayerDir = ReadSetting(kPlayerDirFile);
    saved.PlayerFile = ReadSetting(kPlayerFileFile);
    return saved;
}

std::string SettingsStore::ReadSetting(const std::string& fileName) const {
    if (folder_.empty()) return {};
    fs::path file = folder_ / fileName;
    std::error_code error;
    // Only a file missing from the folder is looked for in the earlier one:
    // once written here, the earlier value is out of date.
    if (!earlierFolder_.empty() && !fs::exists(fs::symlink_status(file, error)))
        file = earlierFolder_ / fileName;
    if (!fs::is_regular_file(file, error)) return {};
    FileHandle handle(OpenForReading(file));
    if (!handle) return {};

    // The longest value and the CR after it, and nothing more. Whatever
    // cannot be read leaves the value as far as it got.
    std::string bytes(kMaxSettingLength + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t piece = std::fread(&bytes[got], 1, bytes.size() - got, handle.get());
        if (piece == 0) break;
        got += piece;
    }
    bytes.resize(got);
    // The line ends at the first CR; a bare LF belongs to the value.
    const std::size_t cr = bytes.find('\r');
    if (cr != std::string::npos) {
        bytes.resize(cr);
        return bytes;
    }
    // No CR: the whole file is the value, unless it is longer than any value.
    return got > kMaxSettingLength ? std::string() : bytes;
}

void SettingsStore::CheckValue(const std::string& fileName, const std::string& value) const {
    const fs::path file = folder_ / fileName;
    if (value.find('\r') != std::string::npos) {
        ThrowWriteError(file,
                        "the value holds a carriage return (CR), which would end it early; "
                        "nothing was written");
    }
    if (value.size() > kMaxSettingLength) {
        ThrowWriteError(file, "the value is " + std::to_string(value.size()) +
                                  " bytes long, more than the " +
                                  std::to_string(kMaxSettingLength) +
                                  " a settings file holds; nothing was written");
    }
    // A file the user made read-only is pinned; the superuser and a rename
    // past it would replace it all the same.
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(status) && (status.permissions() & kWrite) == fs::perms::none)
        ThrowWriteError(file, "the settings file is read-only; nothing was written");
}

void SettingsStore::WriteSetting(const std::string& fileName, const std::string& value) const {
    if (folder_.empty()) {
        ThrowWriteError(fileName,
                        "no folder for the settings was found: HOME is not set to a folder "
                        "and the user database has no home folder for this user");
    }
    CheckValue(fileName, value);
    const fs::path file = folder_ / fileName;
    CreateFolderFor(folder_, file);
    ReplaceFileContent(file, value + "\r\n");
}

}  // namespace brisvane
