#pragma once

#include <filesystem>
#include <string>

namespace brisvane {

// Temporary files that a replace of `fileName` writes beside it are named
// "." + fileName + ".brisvane-tmp-" and six random letters or digits; the
// leading dot hides them where the system hides such names.
std::string TemporaryPrefixFor(const std::string& fileName);
// A fresh name of that pattern.
std::string TemporaryNameFor(const std::string& fileName);
// Whether `name` is of that pattern.
bool IsTemporaryNameFor(const std::string& name, const std::string& fileName);

// Replaces the whole content of `file`, so that whoever reads it, and whatever
// stops the program or the machine, finds either the old content or the new,
// never a part. The content goes to a temporary file created beside the
// target (never over an existing one), flushed to disk and renamed over the
// target; the folder is flushed after the rename where the system allows it.
// A symbolic link is written through to the file it names, and an existing
// file keeps its permissions. Leftovers of earlier replaces cut short are
// removed first. Throws SettingsWriteError naming `file` and the reason; the
// old content then stays as it was and no temporary file is left.
void ReplaceFileContent(const std::filesystem::path& file, const std::string& content);

// Removes the temporary files that replaces of `file` left behind when they
// were cut short (the program killed, the machine stopped); one that a live
// writer still holds is left alone. Failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Creates `folder` and the folders above it that are missing, flushing each
// new entry to disk. Throws SettingsWriteError naming `file`.
void CreateFolderFor(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace brisvane
