// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace brisvane::platform {

// The separator the program puts between a directory and a file name.
#ifdef _WIN32
inline constexpr const char* kPathSeparator = "\\";
#else
inline constexpr const char* kPathSeparator = "/";
#endif

// A path that exists, but that not even in its short form can be written in
// the system's 8-bit encoding: on Windows, a name outside the ANSI code page
// on a drive that keeps no 8.3 names.
class UnspellablePath : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The short form of an existing path given in UTF-8, in the system's 8-bit
// encoding; the empty text for a path that does not exist. Windows: its 8.3
// form in the ANSI code page, or UnspellablePath thrown when that cannot
// spell it. Elsewhere, where there are no 8.3 names and the 8-bit encoding
// is UTF-8: the absolute canonical path (links resolved, doubled separators
// collapsed).
std::string ShortPathOf(const std::string& path);

// The short forms, as the locators take them: the system's, or a test's.
class ShortPaths {
public:
    virtual ~ShortPaths() = default;
    // As ShortPathOf.
    virtual std::string Of(const std::string& path) const = 0;
};

class SystemShortPaths final : public ShortPaths {
public:
    std::string Of(const std::string& path) const override { return ShortPathOf(path); }
};

}  // namespace brisvane::platform
