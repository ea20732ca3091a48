#pragma once

#include <string>

namespace brisvane::testing {

// The two values the saver writes in turn: a file holding anything else, or
// a part of either, was cut short.
inline const std::string kShortSong = "/music/short.mp3";
inline const std::string kLongSong = "/music/" + std::string(8000, 'l') + ".mp3";

}  // namespace brisvane::testing
