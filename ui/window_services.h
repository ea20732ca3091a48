// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace brisvane {
class Clock;
class TimeFormat;
class ProgramLauncher;
class SettingsStore;
namespace desktop {
class MessageBox;
}  // namespace desktop
}  // namespace brisvane

namespace brisvane::ui {

class ShortPaths {
public:
    virtual ~ShortPaths() = default;
    // Short form of an existing path given in UTF-8, in the system's 8-bit
    // encoding; the empty text for a missing one. Throws
    // platform::UnspellablePath when that encoding cannot spell even the
    // short form.
    virtual std::string Of(const std::string& path) const = 0;
};

class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // Opens a web address in the user's browser without waiting; calls
    // `failed` with the reason when no browser opens it, at once or later
    // from the event loop.
    virtual void Open(const QString& url, std::function<void(const QString&)> failed) const = 0;
};

class Drives {
public:
    virtual ~Drives() = default;
    // The mount paths offered by the locators' drive lists.
    virtual QStringList Browsable() const = 0;
};

// What the windows need from outside, each an interface. The program passes
// the real platform services (desktop_services.h); tests pass fakes, so no
// test waits on a real clock, a real player or a real modal window.
struct WindowServices {
    const Clock* clock = nullptr;
    const TimeFormat* format = nullptr;
    const ProgramLauncher* launcher = nullptr;
    const SettingsStore* settings = nullptr;
    const desktop::MessageBox* messages = nullptr;
    const ShortPaths* shortPaths = nullptr;
    const WebBrowser* browser = nullptr;
    // None offers no drives.
    const Drives* drives = nullptr;
    // The maker's homepage, a directory address ending in "/".
    QString homepageUrl;
};

}  // namespace brisvane::ui
