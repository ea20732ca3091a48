#pragma once

#include "settings/settings_error.h"

#include <cstddef>
#include <filesystem>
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

// Where the settings live by default: c:\ on Windows; on other systems
// $XDG_CONFIG_HOME/brisvane, or <home>/.config/brisvane when that is not set,
// the home being $HOME or, when that is unset, empty or relative, the user's
// home in the user database. Empty when there is no home at all.
std::filesystem::path DefaultSettingsFolder();

#ifndef _WIN32
// The rule above for the values given; null for one that is not set.
std::filesystem::path SettingsFolderFrom(const char* configHome, const char* home,
                                         const char* userDatabaseHome);
#endif

// One-line text files, each holding a value followed by CR LF. Values are
// bytes in the system's 8-bit encoding and are stored unchanged.
class SettingsStore {
public:
    // An empty folder stands for none: nothing is read, and writing fails.
    explicit SettingsStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }

    // Reads the four files; a file that is missing or cannot be read gives the
    // empty text. Never throws for a bad file. Removes what saves cut short
    // left behind.
    SavedSettings LoadSettings() const;

    // The first line of one file: everything before the first CR. A line
    // longer than kMaxSettingLength gives the empty text.
    std::string ReadSetting(const std::string& fileName) const;

    // Throws SettingsWriteError, naming the file, for a value the file cannot
    // hold: one with a CR, which would end it early, or one longer than
    // kMaxSettingLength.
    void CheckValue(const std::string& fileName, const std::string& value) const;

    // Replaces the file's content with value + CR LF. The new content goes to
    // a temporary file beside it first, which is flushed to disk and renamed
    // over the old one, so an interrupted write never leaves the file empty or
    // cut short. A link is written through to its target. Creates the folder
    // when needed. Throws SettingsWriteError; a refused value writes nothing.
    void WriteSetting(const std::string& fileName, const std::string& value) const;

private:
    std::filesystem::path folder_;
};

}  // namespace brisvane
