#pragma once

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <stdexcept>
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

// A settings file could not be written; what() names the file and the reason.
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ThrowWriteError(const std::string& file, const std::string& reason) {
    throw SettingsWriteError("Could not write the settings file " + file + ": " + reason);
}

// Where the settings live by default: on Windows %APPDATA%\Brisvane, or the
// root of drive C when APPDATA is not set; elsewhere $XDG_CONFIG_HOME/brisvane,
// or <home>/.config/brisvane, the home being $HOME or, when that is unset,
// empty or relative, the user database's. Empty when there is no home at all.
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

    // Reads the four files, never throwing; removes what saves cut short
    // left behind. A player folder and file name that do not name the saved
    // location, as after a player save cut short, are both taken as empty,
    // so no program starts from half of a choice; `notices` is told why.
    SavedSettings LoadSettings(std::ostream& notices = std::cerr) const;

    // The first line of one file, NUL bytes included: everything before the
    // first CR or LF. The empty text for a line longer than
    // kMaxSettingLength, a missing or unreadable file, anything but a regular
    // file, and a pseudo-file that gives no size. A file missing from the
    // folder is read from the earlier folder.
    std::string ReadSetting(const std::string& fileName) const;

    // Throws SettingsWriteError, naming the file, for a save that is refused:
    // a value with a CR or LF, which would end it early, a NUL, which no file
    // name holds, or one longer than kMaxSettingLength; or a read-only file.
    void CheckValue(const std::string& fileName, const std::string& value) const;

    // Replaces the file's content with value + CR LF, whole or not at all,
    // even when the program is killed midway; through a link, to its target.
    // Creates the folder when needed. Throws SettingsWriteError.
    void WriteSetting(const std::string& fileName, const std::string& value) const;

    // The player as one choice: checks all three values first, then writes
    // the location, the folder and the file name in that order, so that a
    // save cut short leaves a location the other two do not match.
    void WritePlayer(const std::string& location, const std::string& folder,
                     const std::string& file) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path earlierFolder_;
};

}  // namespace brisvane
