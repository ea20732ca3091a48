// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ring.h"

#include "alarm/alarm_clock.h"
#include "app/player_report.h"
#include "desktop/ring_notice.h"
#include "desktop/ring_sound.h"
#include "desktop/sleep_inhibitor.h"
#include "engine/player_launch.h"
#include "ui/failure_report.h"
#include "ui/windows/main_window.h"

#include <QPointer>

namespace brisvane::app {

Ring::Ring(AlarmClock& alarm, ui::MainWindow& window, const ProgramServices& services,
           QObject* parent)
    : QObject(parent), alarm_(alarm), window_(window), services_(services) {
    lidHold_ = new QTimer(this);
    lidHold_->setObjectName(QStringLiteral("LidHold"));
    lidHold_->setSingleShot(true);
    lidHold_->setInterval(kLidHold);
    connect(lidHold_, &QTimer::timeout, this, &Ring::LetTheLidGo);
    connect(&alarm_, &AlarmClock::ringing, this, &Ring::Rings);
    connect(&window_, &ui::MainWindow::alertClosed, this, &Ring::Answered);
    connect(&window_, &ui::MainWindow::programEnded, this, [this] {
        Answered();
        ended_ = true;
    });
}

void Ring::Rings(const QString& alarmText, const QString& alertText) {
    // A step that fails is reported once the tick is over, and the ring goes
    // on with the next.
    const auto step = [this](const std::function<void()>& run) {
        try {
            run();
        } catch (...) {
            window_.ReportRingFailure(ui::FailureText(std::current_exception()));
        }
    };
    answered_ = false;
    step([this] { services_.sound->Play(); });
    step([this, &alertText] { window_.ShowRingingAlert(alertText); });
    step([this, &alarmText] {
        services_.lidLock->Hold(QStringLiteral("Alarm ringing for ") + alarmText);
        lidHeld_ = true;
        lidHold_->start();
    });
    step([this, &alarmText] {
        const QPointer<Ring> self(this);
        const QPointer<ui::MainWindow> window(&window_);
        services_.ringNotice->Show(alarmText, [self, window] {
            if (!self || !window) return;
            // Picked: the person has heard it.
            self->Hushed();
            window->RaiseAlert();
        });
        noticeShown_ = true;
    });
    step([this] { StartPlayer(); });
}

void Ring::StartPlayer() {
    // An answer that comes once the tick is over, when the system has tried
    // to run the player, is reported then. With no player started, the song
    // is not there to wake anyone: the alarm's own sound goes on instead,
    // unless the ring was answered meanwhile.
    const QPointer<Ring> self(this);
    const QPointer<ui::MainWindow> window(&window_);
    const quint64 ring = ++ring_;
    StartDoc(alarm_.State(), *services_.windows.launcher, std::string(),
             [self, window, ring, launched = alarm_.State()](const PlayerStart& start) {
                 // A player that is none starts nothing, whatever a launcher says.
                 const bool playing = start.launch.Started() && !launched.PlayerFile.empty();
                 if (!playing && self && self->ring_ == ring && !self->answered_) {
                     self->services_.sound->RepeatUntilAnswered();
                 }
                 const QString report = PlayerNotStartedText(launched, start);
                 if (report.isEmpty() || !window) return;
                 window->ReportRingFailure(report);
             });
}

void Ring::LetTheLidGo() {
    lidHold_->stop();
    if (!lidHeld_) return;
    lidHeld_ = false;
    services_.lidLock->Release();
}

void Ring::Hushed() {
    answered_ = true;
    services_.sound->Stop();
}

void Ring::Answered() {
    if (ended_) return;
    Hushed();
    LetTheLidGo();
    if (noticeShown_) {
        noticeShown_ = false;
        services_.ringNotice->Withdraw();
    }
}

}  // namespace brisvane::app
