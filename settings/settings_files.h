#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace brisvane {

// The four settings file names; the folder that holds them is the store's.
inline constexpr const char* kSongFile = "mp3song.txt";
inline constexpr const char* kPlayerLocationFile = "mp3loc.txt";
inline constexpr const char* kPlayerDirFile = "mp3dir.txt";
inline constexpr const char* kPlayerFileFile = "mp3file.txt";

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
    using std::runtime_error::runtime_error;
};

// Where the settings live by default: on Windows %APPDATA%\Brisvane, or the
// root of drive C when APPDATA is not set; on other systems
// $XDG_CONFIG_HOME/brisvane, or ~/.config/brisvane when that is not set.
std::filesystem::path DefaultSettingsFolder();

// Where earlier versions kept the settings: c:\ on Windows, which a standard
// user cannot write; none (the empty path) elsewhere.
std::filesystem::path EarlierSettingsFolder();

// One-line text files, each holding a value followed by CR LF. Values are
// bytes in the system's 8-bit encoding and are stored unchanged. Files are
// written to `folder`; one missing there is read from `earlierFolder`, when
// given, so a value saved by an earlier version is not lost.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path folder, std::filesystem::path earlierFolder = {});

    const std::filesystem::path& Folder() const { return folder_; }

    // Reads the four files; a file that is missing or cannot be read gives the
    // empty text. Never throws for a bad file.
    SavedSettings LoadSettings() const;

    // The first line of one file: everything before the first CR. The file
    // is looked for in the folder, then, when it is not there, in the
    // earlier folder.
    std::string ReadSetting(const std::string& fileName) const;

    // Replaces the file's content with value + CR LF. The new content goes to
    // a temporary file first and is renamed over the old one, so an
    // interrupted write never leaves the file empty or cut short. Creates the
    // folder when needed. Throws SettingsWriteError.
    void WriteSetting(const std::string& fileName, const std::string& value) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path earlierFolder_;
};

}  // namespace brisvane
