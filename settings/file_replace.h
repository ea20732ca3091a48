#pragma once

#include <filesystem>
#include <string>

namespace brisvane {

// A save cut short between naming its new content and renaming it over the
// target leaves that content beside the target, named TemporaryPrefixFor
// the target's name and six letters (QSaveFile's pattern).
inline std::string TemporaryPrefixFor(const std::string& fileName) { return fileName + "."; }

// Replaces the whole content of `file`: whoever reads it, and whatever stops
// the program or the machine, finds the old content or the new, never a
// part. Makes the folder when missing; a link is written through to its
// target, and an existing file keeps its permissions. Throws
// SettingsWriteError naming `file` and the reason.
void ReplaceFileContent(const std::filesystem::path& file, const std::string& content);

// Removes what cut-short saves of `file` left beside it; failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace brisvane
