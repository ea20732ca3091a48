// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "alarm/alarm_clock.h"
#include "app/program_services.h"
#include "app/ring.h"
#include "ui/windows/main_window.h"

#include <QObject>

namespace brisvane::app {

// The whole program on its services: the alarm, the main window (which makes
// every other window), the ring, and the sleep lock and wake-up that follow
// the armed alarm.
class Program : public QObject {
    Q_OBJECT

public:
    // Loads the saved settings (the main window's loading); nothing is shown
    // and nothing ticks until Start.
    explicit Program(const ProgramServices& services, QObject* parent = nullptr);
    ~Program() override;

    // Starts the alarm's timer and shows the main window.
    void Start();

    AlarmClock& Alarm() { return alarm_; }
    ui::MainWindow& Window() { return window_; }

signals:
    // "Exit", the main window's close box, or the end of the session.
    void ended();

private:
    void FollowArmed(const QDateTime& nextRing);

    const ProgramServices& services_;
    AlarmClock alarm_;
    ui::MainWindow window_;
    Ring ring_;
};

}  // namespace brisvane::app
