// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Windows' own texts: its wide (UTF-16) strings, UTF-8 and the ANSI code page
// that the settings files and the shell's A functions use, converted exactly
// or not at all.

#include <optional>
#include <string>
#include <string_view>

namespace brisvane::platform {

// UTF-8 as wide text; nullopt for bytes that are not UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

// Wide text in the ANSI code page, every character as itself; nullopt when
// the code page has no spelling for one of them. No lookalike stands in for
// a missing character: Windows would write "Māra" as "Mara", which names
// another file.
std::optional<std::string> AnsiFromWide(std::wstring_view wide);

// The ANSI code page's number (1252 on a Western European system).
unsigned AnsiCodePage();

}  // namespace brisvane::platform
