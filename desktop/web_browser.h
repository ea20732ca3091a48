// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace brisvane::desktop {

// Called with the reason when no browser opened the address.
using BrowserFailed = std::function<void(const QString& reason)>;

// Opens a web address in the user's browser without waiting for it. When no
// browser opens it, `failed` is called: at once when nothing could be
// started, or later, from the event loop, when the desktop's opener
// (xdg-open) that was started ends saying it found no browser. The opener is
// never waited for, and never stopped: it goes on when this program ends.
void OpenInBrowser(const QString& url, BrowserFailed failed);

// The web browser, as the windows reach it: the user's, or a test's.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // As OpenInBrowser.
    virtual void Open(const QString& url, BrowserFailed failed) const = 0;
};

class SystemWebBrowser final : public WebBrowser {
public:
    void Open(const QString& url, BrowserFailed failed) const override {
        OpenInBrowser(url, std::move(failed));
    }
};

}  // namespace brisvane::desktop
