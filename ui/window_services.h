#pragma once

#include <QString>

#include <functional>
#include <string>

namespace brisvane {
class Clock;
class TimeFormat;
class ProgramLauncher;
class SettingsStore;
namespace desktop {
class MessageBox;
class RingNotice;
class SleepInhibitor;
}  // namespace desktop
}  // namespace brisvane

namespace brisvane::ui {

// What the windows need from outside. The program passes the real platform
// services; tests pass fakes, so no test waits on a real clock, a real player
// or a real modal window.
struct WindowServices {
    const Clock* clock = nullptr;
    const TimeFormat* format = nullptr;
    const ProgramLauncher* launcher = nullptr;
    const SettingsStore* settings = nullptr;
    const desktop::MessageBox* messages = nullptr;
    // Held while an alarm is armed, so the machine stays awake for it.
    desktop::SleepInhibitor* sleepInhibitor = nullptr;
    // Tells the desktop of a ring beside the alert window; none where the
    // desktop has no notices.
    desktop::RingNotice* ringNotice = nullptr;
    // The sound of a ring; returns at once.
    std::function<void()> beep;
    // Short form of an existing path given in UTF-8, in the system's 8-bit
    // encoding; the empty text for a missing one. Throws
    // platform::UnspellablePath when that encoding cannot spell even the
    // short form.
    std::function<std::string(const std::string&)> shortPath;
    // Opens a web address in the user's browser without waiting; calls the
    // second argument with the reason when no browser opens it, at once or
    // later from the event loop.
    std::function<void(const QString&, std::function<void(const QString&)>)> openUrl;
    // The mount paths offered by the locators' drive lists.
    std::function<QStringList()> drives;
    // The maker's homepage, a directory address ending in "/".
    QString homepageUrl;
};

}  // namespace brisvane::ui
