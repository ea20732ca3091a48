// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/save_steps.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brisvane {

// The four settings file names; the folder that holds them is the store's.
inline constexpr const char* kSongFile = "mp3song.txt";
inline constexpr const char* kPlayerLocationFile = "mp3loc.txt";
inline constexpr const char* kPlayerDirFile = "mp3dir.txt";
inline constexpr const char* kPlayerFileFile = "mp3file.txt";

// The longest value a settings file holds, far above any real path; reading
// looks no further, so start-up costs the same whatever the files hold.
inline constexpr std::size_t kMaxSettingLength = 64 * 1024;

// The saved values, in the order the files are read.
struct SavedSettings {
    std::string Song;
    std::string PlayerLocation;
    std::string PlayerDir;
    std::string PlayerFile;
};

// A settings file could not be written; what() names the file and the reason.
class SettingsWriteError : public std::runtime_error {
public:
    SettingsWriteError(const std::string& file, const std::string& reason)
        : std::runtime_error("Could not write the settings file " + file + ": " + reason) {}
};

// Where the settings live: on Windows %APPDATA%\Brisvane, or c:\ without
// APPDATA; elsewhere $XDG_CONFIG_HOME/brisvane or <home>/.config/brisvane, the
// home being $HOME or else the user database's. Empty without any home.
std::filesystem::path DefaultSettingsFolder();

// Where earlier versions kept them: c:\ on Windows (which a standard user
// cannot write), none elsewhere.
inline std::filesystem::path EarlierSettingsFolder() {
#ifdef _WIN32
    return "c:\\";
#else
    return {};
#endif
}

#ifndef _WIN32
// The rule above for the values given (null: not set).
std::filesystem::path SettingsFolderFrom(const char* configHome, const char* home,
                                         const char* userDatabaseHome);
#endif

// One-line files, each a value and CR LF; values are the system's 8-bit bytes,
// stored unchanged. A file missing from `folder` is read from `earlierFolder`,
// so a value an earlier version saved is not lost.
class SettingsStore {
public:
    // An empty folder stands for none: nothing is read, and writing fails.
    // Each step of a save goes past `saveSteps` first, where one is given.
    explicit SettingsStore(std::filesystem::path folder, std::filesystem::path earlierFolder = {},
                           SaveStepHook saveSteps = {})
        : folder_(std::move(folder)),
          earlierFolder_(std::move(earlierFolder)),
          saveSteps_(std::move(saveSteps)) {}

    // Reads the four files, never throwing, and sweeps what cut-short saves
    // left. A player folder and file name that do not name the saved location
    // (a player save cut short) load as empty, so no program starts from half
    // of a choice; `notices` is told why, standard error by default. (No
    // streams here: <iostream>'s start-up, and the C++ locale any stream
    // builds, each cost the program a quarter of a megabyte or more.)
    SavedSettings LoadSettings() const;
    SavedSettings LoadSettings(std::string& notices) const;

    // Everything before the first CR or LF, NULs included. The empty text for
    // a line longer than kMaxSettingLength, a missing or unreadable file,
    // anything but a regular file, and a pseudo-file that gives no size.
    std::string ReadSetting(const std::string& fileName) const;

    // Throws SettingsWriteError, naming the file, for a refused save: a value
    // holding CR, LF or NUL or longer than kMaxSettingLength, or a read-only file.
    void CheckValue(const std::string& fileName, const std::string& value) const;

    // Replaces the file's content with value + CR LF, whole or not at all,
    // through a link to its target, making the folder. Throws SettingsWriteError
    // naming the file and the reason; the old content then stays.
    void WriteSetting(const std::string& fileName, const std::string& value) const;

    // The player as one choice: checks all three values and writes them all
    // beside their files; a failure there keeps the old choice whole. Only
    // then are they renamed into place, the location first, so a save cut
    // short after that leaves one the other two do not name.
    void WritePlayer(const std::string& location, const std::string& folder,
                     const std::string& file) const;

private:
    // Checks each value, then replaces the files' content with the values.
    void Write(const std::vector<std::pair<std::string, std::string>>& values) const;

    std::filesystem::path folder_;
    std::filesystem::path earlierFolder_;
    SaveStepHook saveSteps_;
};

}  // namespace brisvane
