// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace brisvane::testing {

// The two values the saver writes in turn: a file holding anything else, or
// a part of either, was cut short.
inline const std::string kShortSong = "/music/short.mp3";
inline const std::string kLongSong = "/music/" + std::string(8000, 'l') + ".mp3";

// The two players the saver saves in turn, as location, folder and file name.
struct KillLoopPlayer {
    std::string location, folder, file;
};
inline const KillLoopPlayer kPlayers[] = {
    {"/opt/alpha/alpha", "/opt/alpha/", "alpha"},
    {"/opt/" + std::string(4000, 'b') + "/beta", "/opt/" + std::string(4000, 'b') + "/", "beta"},
};

}  // namespace brisvane::testing
