#pragma once

#include <string>

namespace brisvane::platform {

// The separator the program puts between a directory and a file name.
#ifdef _WIN32
inline constexpr const char* kPathSeparator = "\\";
#else
inline constexpr const char* kPathSeparator = "/";
#endif

// The short form of an existing path, the empty text for a path that does not
// exist. Windows: its 8.3 form. Elsewhere, where there are no 8.3 names: the
// absolute canonical path (links resolved, doubled separators collapsed).
std::string ShortPathOf(const std::string& path);

}  // namespace brisvane::platform
