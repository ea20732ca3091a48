// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/program_services.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace brisvane {
class AlarmClock;
namespace ui {
class MainWindow;
}
}  // namespace brisvane

namespace brisvane::app {

// What a ring does, in its order: the sound, the alert in front, the notice
// and the player; and what answering it ("Back", the alert's close box, the
// notice's action or "Exit") undoes.
class Ring : public QObject {
    Q_OBJECT

public:
    // How long the lid is kept from suspending the machine after a ring that
    // nobody answers.
    static constexpr std::chrono::minutes kLidHold{10};

    Ring(AlarmClock& alarm, ui::MainWindow& window, const ProgramServices& services,
         QObject* parent = nullptr);

private:
    void Rings(const QString& alarmText, const QString& alertText);
    void StartPlayer();
    // The person has heard the ring: its sound stops and does not repeat.
    void Hushed();
    void Answered();
    void LetTheLidGo();

    AlarmClock& alarm_;
    ui::MainWindow& window_;
    const ProgramServices& services_;
    QTimer* lidHold_ = nullptr;
    // The ring last started, and whether it was heard since.
    quint64 ring_ = 0;
    bool answered_ = true;
    bool lidHeld_ = false;
    bool noticeShown_ = false;
    bool ended_ = false;
};

}  // namespace brisvane::app
