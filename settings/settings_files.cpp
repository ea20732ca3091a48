// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_files.h"

#include "settings/file_replace.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// The first kMaxSettingLength + 1 bytes of a regular file, or none. Opened
// without waiting, so a FIFO never holds up start-up, and read no further than
// its size, which is 0 for the pseudo-files of /proc (some block when read).
std::string ReadHead(const fs::path& file) {
    QFile in;
#ifdef _WIN32
    in.setFileName(QString::fromStdWString(file.wstring()));
    const bool opened = in.open(QIODevice::ReadOnly);
#else
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Adopting a valid descriptor cannot fail; `in` closes it from then on.
    const bool opened = fd >= 0 && in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#endif
    // Qt takes anything but a regular file (a FIFO, a device) as sequential.
    if (!opened || in.isSequential()) return {};
    return in.read(std::min<qint64>(in.size(), kMaxSettingLength + 1)).toStdString();
}

// A folder written by hand may lack the separator that the program's own
// saves end it with; the player is found in it all the same.
void EndWithSeparator(std::string& folder) {
#ifdef _WIN32
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
#else
    if (!folder.empty() && folder.back() != '/') folder += '/';
#endif
}

// Whether a player folder and file name name the saved location; a missing
// location leaves nothing to check against.
bool PlayerMatches(const SavedSettings& saved) {
    const std::string path = saved.PlayerDir + saved.PlayerFile;
    if (saved.PlayerLocation.empty() || path == saved.PlayerLocation) return true;
#ifdef _WIN32
    // The location is the program's short (8.3) path, the file name its long form.
    char shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    if (length > 0 && length < MAX_PATH && lstrcmpiA(shortPath, saved.PlayerLocation.c_str()) == 0)
        return true;
#endif
    return false;
}

}  // namespace

#ifndef _WIN32
fs::path SettingsFolderFrom(const char* configHome, const char* home,
                            const char* userDatabaseHome) {
    // A relative or empty value is no folder: the settings would land
    // wherever the program happened to start.
    const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
    if (absolute(configHome)) return fs::path(configHome) / "brisvane";
    if (absolute(home)) return fs::path(home) / ".config" / "brisvane";
    if (absolute(userDatabaseHome)) return fs::path(userDatabaseHome) / ".config" / "brisvane";
    return {};
}
#endif

fs::path DefaultSettingsFolder() {
#ifdef _WIN32
    // The user's own roaming application data: a standard user cannot
    // create files in the root of drive C.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData != nullptr && appData[0] != L'\0') return fs::path(appData) / "Brisvane";
    return EarlierSettingsFolder();
#else
    const fs::path folder =
        SettingsFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), nullptr);
    if (!folder.empty()) return folder;
    // The user database only when the environment gives no folder; start-up
    // asks it before any other thread runs.
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr ? SettingsFolderFrom(nullptr, nullptr, user->pw_dir) : fs::path();
#endif
}

SavedSettings SettingsStore::LoadSettings() const {
    std::string notices;
    SavedSettings saved = LoadSettings(notices);
    if (!notices.empty()) std::fputs(notices.c_str(), stderr);
    return saved;
}

SavedSettings SettingsStore::LoadSettings(std::string& notices) const {
    if (!folder_.empty()) {
        RemoveLeftoverTemporaries(
            folder_, {kSongFile, kPlayerLocationFile, kPlayerDirFile, kPlayerFileFile});
    }
    SavedSettings saved{ReadSetting(kSongFile), ReadSetting(kPlayerLocationFile),
                        ReadSetting(kPlayerDirFile), ReadSetting(kPlayerFileFile)};
    EndWithSeparator(saved.PlayerDir);
    if (!PlayerMatches(saved)) {
        notices += "brisvane: the saved player folder \"" + saved.PlayerDir + "\" and file \"" +
                   saved.PlayerFile + "\" do not name the saved player \"" + saved.PlayerLocation +
                   "\", as when a save is cut short; no player is set until one is chosen again\n";
        saved.PlayerDir.clear();
        saved.PlayerFile.clear();
    }
    return saved;
}

std::string SettingsStore::ReadSetting(const std::string& fileName) const {
    if (folder_.empty()) return {};
    // Only a file missing from the folder is read from the earlier one: once
    // written here, the earlier value is out of date.
    std::error_code error;
    const bool here =
        earlierFolder_.empty() || fs::exists(fs::symlink_status(folder_ / fileName, error));
    const std::string bytes = ReadHead((here ? folder_ : earlierFolder_) / fileName);
    // A line longer than any value gives the empty text, as if cut short.
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    return end > kMaxSettingLength ? std::string() : bytes.substr(0, end);
}

void SettingsStore::CheckValue(const std::string& fileName, const std::string& value) const {
    const fs::path file = folder_ / fileName;
    const auto refuse = [&file](const std::string& reason) {
        throw SettingsWriteError(file.string(), reason + "; nothing was written");
    };
    if (value.find('\r') != std::string::npos)
        refuse("the value holds a carriage return (CR), which would end it early");
    if (value.find('\n') != std::string::npos)
        refuse("the value holds a line feed (LF), which would end it early");
    if (value.find('\0') != std::string::npos)
        refuse("the value holds a NUL byte, which no file name holds");
    if (value.size() > kMaxSettingLength) {
        refuse("the value is " + std::to_string(value.size()) + " bytes long, more than the " +
               std::to_string(kMaxSettingLength) + " a settings file holds");
    }
    // A file the user made read-only is pinned, though the superuser, or a
    // rename past it, could replace it.
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    constexpr auto kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(status) && (status.permissions() & kWrite) == fs::perms::none)
        refuse("the settings file is read-only");
}

void SettingsStore::WriteSetting(const std::string& fileName, const std::string& value) const {
    Write({{fileName, value}});
}

void SettingsStore::WritePlayer(const std::string& location, const std::string& folder,
                                const std::string& file) const {
    Write({{kPlayerLocationFile, location}, {kPlayerDirFile, folder}, {kPlayerFileFile, file}});
}

void SettingsStore::Write(const std::vector<std::pair<std::string, std::string>>& values) const {
    if (folder_.empty()) {
        throw SettingsWriteError(
            values.front().first,
            "no folder for the settings was found: HOME is not set to a folder "
            "and the user database has no home folder for this user");
    }
    std::vector<FileContent> files;
    for (const auto& [fileName, value] : values) {
        CheckValue(fileName, value);
        files.push_back({folder_ / fileName, value + "\r\n"});
    }
    ReplaceFilesContent(files, saveSteps_);
}

}  // namespace brisvane
