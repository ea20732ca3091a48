// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <utility>

namespace brisvane {
class Clock;
class TimeFormat;
class ProgramLauncher;
class SettingsStore;
namespace desktop {
class Drives;
class MessageBox;
class WebBrowser;
}  // namespace desktop
namespace platform {
class ShortPaths;
}
}  // namespace brisvane

namespace brisvane::ui {

// What the windows need from outside, each an interface of the layer that
// provides it. The program passes the real services; tests pass fakes, so
// no test waits on a real clock, a real player or a real modal window. All
// are given at once, so that neither can leave one out; a test may swap one
// afterwards.
struct WindowServices {
    WindowServices(const Clock& clock, const TimeFormat& format, const ProgramLauncher& launcher,
                   const SettingsStore& settings, const desktop::MessageBox& messages,
                   const platform::ShortPaths& shortPaths, const desktop::WebBrowser& browser,
                   const desktop::Drives& drives, QString homepageUrl)
        : clock(&clock),
          format(&format),
          launcher(&launcher),
          settings(&settings),
          messages(&messages),
          shortPaths(&shortPaths),
          browser(&browser),
          drives(&drives),
          homepageUrl(std::move(homepageUrl)) {}

    const Clock* clock;
    const TimeFormat* format;
    const ProgramLauncher* launcher;
    const SettingsStore* settings;
    const desktop::MessageBox* messages;
    const platform::ShortPaths* shortPaths;
    const desktop::WebBrowser* browser;
    const desktop::Drives* drives;
    // The maker's homepage, a directory address ending in "/".
    QString homepageUrl;
};

}  // namespace brisvane::ui
