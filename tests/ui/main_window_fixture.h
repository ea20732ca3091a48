// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A main window wired to the fakes of WindowTest. The real timer is stopped;
// tests fire its timeout themselves.

#include "app/program.h"
#include "ui/windows/alert_window.h"
#include "ui/windows/main_window.h"
#include "window_test.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::testing {

class MainWindowTest : public WindowTest {
protected:
    // Before the members of a fixture built on this one go: the windows'
    // folder watchers would keep their folders from being removed on Windows.
    void TearDown() override {
        window = nullptr;
        program.reset();
        FlushDeletes();
        WindowTest::TearDown();
    }

    // Creates the program on the fakes and starts it as its entry does,
    // without showing the main window; Form_Load runs here.
    ui::MainWindow& Start() {
        program = std::make_unique<app::Program>(programServices);
        window = &program->Window();
        program->Alarm().Start();
        timerRanFromLoad = Timer()->isActive();
        Timer()->stop();
        return *window;
    }

    const AlarmState& State() const { return program->Alarm().State(); }

    template <typename Widget>
    Widget* Find(const char* name) const {
        return window->findChild<Widget*>(QString::fromLatin1(name));
    }

    QTimer* Timer() const { return program->Alarm().findChild<QTimer*>(QStringLiteral("Timer1")); }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }

    // One timeout of Timer1, as the event loop would deliver it.
    void FireTimer() const { ASSERT_TRUE(QMetaObject::invokeMethod(Timer(), "timeout")); }

    // The first moments of a ring are over, as the alert's guard says when
    // its time is up: keys act again, and the ring's reports come.
    void PassTheKeyGuard() const {
        ui::AlertWindow* alert = Alert();
        ASSERT_NE(alert, nullptr);
        auto* guard = alert->findChild<QTimer*>(QStringLiteral("KeyGuard"));
        ASSERT_NE(guard, nullptr);
        guard->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(guard, "timeout"));
    }

    // The alert window if it exists; a closed one is deleted first.
    ui::AlertWindow* Alert() const {
        FlushDeletes();
        return window->findChild<ui::AlertWindow*>(QStringLiteral("Form2"));
    }
    QString AlertText(const char* label) const {
        return Alert()->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    // Types into the entry box, picks AM or PM and clicks "Set Alarm".
    void SetAlarm(const QString& entry, bool pm = false) const {
        QLineEdit* text1 = Find<QLineEdit>("Text1");
        text1->clear();
        QTest::keyClicks(text1, entry);
        QTest::mouseClick(Find<QRadioButton>(pm ? "Option2" : "Option1"), Qt::LeftButton);
        Click(Find<QWidget>("Image2"));
    }

    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void WriteSettings(const SavedSettings& saved) const {
        store.WriteSetting(kSongFile, saved.Song);
        store.WriteSetting(kPlayerLocationFile, saved.PlayerLocation);
        store.WriteSetting(kPlayerDirFile, saved.PlayerDir);
        store.WriteSetting(kPlayerFileFile, saved.PlayerFile);
    }

    std::unique_ptr<app::Program> program;
    ui::MainWindow* window = nullptr;
    bool timerRanFromLoad = false;
};

}  // namespace brisvane::testing
