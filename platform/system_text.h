// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <string>

namespace brisvane::platform {

// The engine and the settings files hold texts in the system's 8-bit
// encoding; the windows hold Qt strings. These convert at that border.
QString FromSystemText(const std::string& text);
std::string ToSystemText(const QString& text);

// The text in the system's 8-bit encoding only when that spells every one
// of its characters as itself; nullopt otherwise (ToSystemText would write
// "?" or a lookalike in their place).
std::optional<std::string> ToSystemTextExactly(const QString& text);

// The system's 8-bit encoding as messages name it: "code page 1252" on
// Windows, "UTF-8" elsewhere.
QString SystemEncodingName();

}  // namespace brisvane::platform
