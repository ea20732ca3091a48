// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real services behind the windows' seams: the desktop's and the
// platform's own functions, passed on unchanged.

#include "desktop/drives.h"
#include "desktop/web_browser.h"
#include "platform/short_path.h"
#include "ui/window_services.h"

namespace brisvane::ui {

class SystemShortPaths final : public ShortPaths {
public:
    std::string Of(const std::string& path) const override { return platform::ShortPathOf(path); }
};

class DesktopWebBrowser final : public WebBrowser {
public:
    void Open(const QString& url, std::function<void(const QString&)> failed) const override {
        desktop::OpenInBrowser(url, std::move(failed));
    }
};

class DesktopDrives final : public Drives {
public:
    QStringList Browsable() const override { return desktop::BrowsableDrives(); }
};

}  // namespace brisvane::ui
