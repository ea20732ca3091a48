#pragma once

#include "settings/settings_error.h"

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>

namespace brisvane {

// The four settings file names; the folder that holds them is the store's.
inline constexpr const char* kSongFile = "mp3song.txt";
inline constexpr const char* kPlayerLocationFile = "mp3loc.txt";
inline constexpr const char* kPlayerDirFile = "mp3dir.txt";
inline constexpr const char* kPlayerFileFile = "mp3file.txt";

// The longest value a settings file holds, far above any real path. Reading
// looks no further, so start-up costs the same whatever the files hold.
inline constexpr std::size_t kMaxSettingLength = 64 * 1024;

// The saved values, in the order the files are read.
struct SavedSettings {
    std::string Song;
    std::string PlayerLocation;
    std::string PlayerDir;
    std::string PlayerFile;
};

// Where the settings live by default: on Windows %APPDATA%\Brisvane, or the
// root of drive C when APPDATA is not set; on other systems
// $XDG_CONFIG_HOME/brisvane, or <home>/.config/brisvane when that is not set,
// the home being $HOME or, when that is unset, empty or relative, the user's
// home in the user database. Empty when there is no home at all.
std::filesystem::path DefaultSettingsFolder();

// Where earlier versions kept the settings: c:\ on Windows, which a standard
// user cannot write; none (the empty path) elsewhere.
std::filesystem::path EarlierSettingsFolder();

#ifndef _WIN32
// The rule above for the values given; null for one that is not set.
std::filesystem::path SettingsFolderFrom(const char* configHome, const char* home,
                                         const char* userDatabaseHome);
#endif

// One-line text files, each holding a value followed by CR LF. Values are
// bytes in the system's 8-bit encoding and are stored unchanged. Files are
// written to `folder`; one missing there is read from `earlierFolder`, when
// given, so a value saved by an earlier version is not lost.
class SettingsStore {
public:
    // An empty folder stands for none: nothing is read, and writing fails.
    explicit SettingsStore(std::filesystem::path folder, std::filesystem::path earlierFolder = {});

    const std::filesystem::path& Folder() const { return folder_; }

    // Reads the four files; a file that is missing or cannot be read gives the
    // empty text. Never throws for a bad file. Removes what saves cut short
    // left behind. A player folder and file name that do not name the saved
    // player location, as when a player save was cut short, are both taken
    // as empty, so no program is started from half of a choice; `notices`
    // is told so in one line.
    SavedSettings LoadSettings(std::ostream& notices = std::cerr) const;

    // The first line of one file: everything before the first CR or LF, NUL
    // bytes included. A line longer than kMaxSettingLength gives the empty
    // text, and so does anything but a regular file, or a pseudo-file that
    // gives no size. The file is looked for in the folder, then, when it is
    // not there, in the earlier folder.
    std::string ReadSetting(const std::string& fileName) const;

    // Throws SettingsWriteError, naming the file, for a save that would be
    // refused: a value with a CR or LF, which would end it early, or a NUL,
    // which no file name holds; one longer than kMaxSettingLength; or a file
    // whose permissions make it read-only.
    void CheckValue(const std::string& fileName, const std::string& value) const;

    // Replaces the file's content with value + CR LF, whole or not at all,
    // even when the program is killed midway. A link is written through to
    // its target. Creates the folder when needed. Throws SettingsWriteError;
    // a refused value writes nothing.
    void WriteSetting(const std::string& fileName, const std::string& value) const;

    // Saves the player as one choice: checks all three values first, then
    // writes the location, the folder and the file name in that order, so
    // that a save cut short leaves a location the other two do not match.
    void WritePlayer(const std::string& location, const std::string& folder,
                     const std::string& file) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path earlierFolder_;
};

}  // namespace brisvane
