// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/save_steps.h"

#include <filesystem>
#include <string>
#include <vector>

namespace brisvane {

// A file and the whole content it is to hold.
struct FileContent {
    std::filesystem::path file;
    std::string content;
};

// Replaces the whole content of each file: whatever stops the program or the
// machine, readers find each file's old content or its new, never a part.
// Every file's content is written and on disk before the first is renamed
// into place, so a failed write changes none of them; a rename that fails
// leaves those before it replaced. Makes the folders; writes through a link
// to its target, which keeps its permissions. Throws SettingsWriteError
// naming the file and the reason.
void ReplaceFilesContent(const std::vector<FileContent>& files, const SaveStepHook& hook = {});

// Removes from `folder` itself what saves of the files named `fileNames` that
// were cut short left there; failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::vector<std::string>& fileNames);

}  // namespace brisvane
