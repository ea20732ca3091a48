// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace brisvane::desktop {

// Called with the reason when no browser opened the address.
using BrowserFailed = std::function<void(const QString& reason)>;

// Opens a web address in the user's browser without waiting for it. When no
// browser opens it, `failed` is called: at once when nothing could be
// started, or later, from the event loop, when the desktop's opener
// (xdg-open) that was started ends saying it found no browser. The opener is
// never waited for, and never stopped: it goes on when this program ends.
void OpenInBrowser(const QString& url, BrowserFailed failed);

}  // namespace brisvane::desktop
