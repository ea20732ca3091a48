// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The fixture every window test starts from: window services made of fakes.
// A clock moved by hand, a plain time format, a launcher that records, a
// message box that answers at once, a settings folder of the test's own, a
// sleep lock, a lid lock, a wake-up and a ring notice that record, a beep that is counted, a
// browser that records the addresses it gets (and can give up at once or later) and a drive list
// the test chooses. Short paths are the system's own, over the test's own files. The current
// directory is put back when the test ends.

#include "app/program_services.h"
#include "desktop/drives.h"
#include "desktop/ring_sound.h"
#include "desktop/web_browser.h"
#include "platform/short_path.h"
#include "recording_ring_notice.h"
#include "recording_sleep_inhibitor.h"
#include "recording_wake_timer.h"
#include "scripted_message_box.h"
#include "settings/settings_files.h"
#include "support/test_fakes.h"
#include "ui/window_services.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

// Failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brisvane::testing {

// The desktop services, each answered by the test's own function.
struct TestSound : desktop::RingSound {
    void Play() override { play(); }
    void RepeatUntilAnswered() override { calls << QStringLiteral("Repeat()"); }
    void Stop() override { calls << QStringLiteral("Stop()"); }
    QStringList calls;
    std::function<void()> play;
};
struct TestShortPaths : platform::ShortPaths {
    std::string Of(const std::string& path) const override { return of(path); }
    std::function<std::string(const std::string&)> of = platform::ShortPathOf;
};
struct TestBrowser : desktop::WebBrowser {
    void Open(const QString& url, std::function<void(const QString&)> failed) const override {
        open(url, failed);
    }
    std::function<void(const QString&, const std::function<void(const QString&)>&)> open;
};
struct TestDrives : desktop::Drives {
    QStringList Browsable() const override { return list(); }
    std::function<QStringList()> list;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        sound.play = [this] { ++beeps; };
        browser.open = [this](const QString& url,
                              const std::function<void(const QString&)>& failed) {
            opened << url;
            openerGivesUp = failed;
            if (!browserStarts) failed(QStringLiteral("no web browser could be started"));
        };
        driveList.list = [this] { return drives; };
    }

    // Back in the starting folder before a fixture's temporary folder goes:
    // Windows removes no folder that is a process's current directory, and
    // fixtures' members go before this base's destructor runs.
    void TearDown() override { QDir::setCurrent(startDirectory); }

    // Every file in the settings folder with its bytes.
    std::map<std::string, std::string> SettingsFiles() const {
        std::map<std::string, std::string> files;
        const QDir folder(settingsFolder.path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files[name.toStdString()] = file.readAll().toStdString();
        }
        return files;
    }

    const QString startDirectory = QDir::currentPath();
    QTemporaryDir settingsFolder;
    SettingsStore store{settingsFolder.path().toStdString()};
    FakeClock clock{At(6, 0)};
    PlainTimeFormat format;
    RecordingLauncher launcher;
    ScriptedMessageBox messages;
    RecordingSleepInhibitor sleepInhibitor;
    RecordingSleepInhibitor lidLock;
    RecordingWakeTimer wakeTimer;
    RecordingRingNotice ringNotice;
    TestSound sound;
    TestShortPaths shortPaths;
    TestBrowser browser;
    TestDrives driveList;
    int beeps = 0;
    QStringList opened;  // the addresses handed to the browser
    bool browserStarts = true;
    // What the last opener was given to call should it give up later.
    std::function<void(const QString&)> openerGivesUp;
    QStringList drives{QDir::rootPath()};
    // The program's services, given as the program's entry gives its own;
    // the windows' own are `services`.
    app::ProgramServices programServices{
        ui::WindowServices(clock, format, launcher, store, messages, shortPaths, browser, driveList,
                           QStringLiteral("https://brisvane.example.org/")),
        sleepInhibitor,
        lidLock,
        wakeTimer,
        ringNotice,
        sound};
    ui::WindowServices& services = programServices.windows;
};

}  // namespace brisvane::testing
