#pragma once

#include <filesystem>
#include <string>

namespace brisvane {

// A save cut short between naming its new content and renaming it over the
// target leaves that content beside the target as fileName + "." and six
// letters (QSaveFile's pattern); TemporaryPrefixFor gives the part before
// the letters.
std::string TemporaryPrefixFor(const std::string& fileName);
bool IsTemporaryNameFor(const std::string& name, const std::string& fileName);

// Replaces the whole content of `file`, so that whoever reads it, and whatever
// stops the program or the machine, finds either the old content or the new,
// never a part: the content is written and flushed to disk beside the target,
// renamed over it, and the folder is flushed. A symbolic link is written
// through to the file it names, and an existing file keeps its permissions.
// Throws SettingsWriteError naming `file` and the reason; the old content then
// stays as it was.
void ReplaceFileContent(const std::filesystem::path& file, const std::string& content);

// Removes what saves of `file` left behind when they were cut short (the
// program killed, the machine stopped). Failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Creates `folder` and the folders above it that are missing, flushing each
// new entry to disk. Throws SettingsWriteError naming `file`.
void CreateFolderFor(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace brisvane
