// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace brisvane {

// The steps of a save. Each file's new content is opened beside it, written,
// flushed out of Qt's buffer and synced to disk; only once every file's is,
// each is renamed over its file in turn, and then each folder is flushed.
enum class SaveStep { Open, Write, Flush, Sync, Rename, FlushFolder };

// Called before each step with the file it is for (for FlushFolder, the
// folder). A reason it returns fails the step as the system would have; the
// empty text lets it run. Tests record saves or make a step fail through it;
// the program gives none.
using SaveStepHook = std::function<std::string(SaveStep step, const std::filesystem::path& file)>;

}  // namespace brisvane
