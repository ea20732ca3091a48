// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window with every other window open beside it: the alert window
// after "Set Alarm" and, from the menus, both locators and the credits
// window. The locators' lists open at a scratch folder of their own; the
// shared fixture puts the current directory back.

#include "main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <vector>

namespace brisvane::testing {

class EveryWindowTest : public MainWindowTest {
protected:
    EveryWindowTest() { EXPECT_TRUE(QDir::setCurrent(browsed.path())); }

    // Starts the program, lets the clock tick once, arms the alarm and opens
    // the other windows; the main window comes first.
    std::vector<QWidget*> OpenEveryWindow() {
        Start();
        window->show();
        FireTimer();
        SetAlarm(QStringLiteral("6:30"));
        for (const char* item : {"mnump3", "mnusong", "mnucredits"}) Find<QAction>(item)->trigger();
        std::vector<QWidget*> windows{window};
        for (const char* form : {"Form2", "Form3", "Form4", "Form5"}) {
            auto* other = window->findChild<QWidget*>(QString::fromLatin1(form));
            EXPECT_NE(other, nullptr) << form;
            if (other != nullptr) windows.push_back(other);
        }
        return windows;
    }

    QTemporaryDir browsed;
};

}  // namespace brisvane::testing
