// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/short_path.h"

#include "platform/system_text_win32.h"

#include <windows.h>

namespace brisvane::platform {
namespace {

// The locators have always asked with a zero-filled buffer of 165 characters
// and told the call it holds 164.
constexpr DWORD kBufferChars = 165;
constexpr DWORD kBufferSize = 164;

}  // namespace

std::string ShortPathOf(const std::string& path) {
    // Asked in wide text, so that a name the ANSI code page cannot spell
    // still finds its file; its short form is then usually plain ASCII.
    const std::optional<std::wstring> wide = WideFromUtf8(path);
    if (!wide) return {};
    wchar_t buffer[kBufferChars] = {};
    const DWORD length = GetShortPathNameW(wide->c_str(), buffer, kBufferSize);
    // 0: the path does not exist. Above the size: the short form did not fit,
    // the call returned the size it needs and the buffer holds no path.
    if (length == 0 || length > kBufferSize) return {};
    std::optional<std::string> spelled = AnsiFromWide(std::wstring_view(buffer, length));
    if (!spelled) {
        throw UnspellablePath("not even the short form of the path can be written in code page " +
                              std::to_string(AnsiCodePage()));
    }
    return *spelled;
}

}  // namespace brisvane::platform
