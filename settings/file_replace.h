// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>

namespace brisvane {

// A save cut short before its rename leaves its content beside the target,
// named TemporaryPrefixFor the target's name and six letters (QSaveFile's).
inline std::string TemporaryPrefixFor(const std::string& fileName) { return fileName + "."; }

// Replaces the whole content of `file`: whatever stops the program or the
// machine, readers find the old content or the new, never a part. Makes the
// folder; writes through a link to its target, which keeps its permissions.
// Throws SettingsWriteError naming `file` and the reason.
void ReplaceFileContent(const std::filesystem::path& file, const std::string& content);

// Removes what cut-short saves of `file` left beside it; failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace brisvane
