// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/alarm_state.h"
#include "ui/failure_report.h"
#include "ui/one_report_at_a_time.h"
#include "ui/single_window.h"
#include "ui/window_services.h"
#include "ui/windows/alert_window.h"
#include "ui/windows/credits_window.h"
#include "ui/windows/locator_window.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace brisvane {
struct TimeServices;
}

namespace brisvane::ui {

class DisplayLabel;
class TickCursorBlink;

// The main window (Form1): the clock, the alarm entry and the menus. It owns
// the one AlarmState and the timer that drives the tick, and answers the
// engine's outlets, passing the alert's three on to the alert window.
class MainWindow : public QMainWindow, public AlarmOutlets {
    Q_OBJECT

public:
    // Loads the saved settings and starts the timer; the caller shows it.
    explicit MainWindow(const WindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const AlarmState& State() const { return state_; }

    // Shows the main window in front, restoring it when minimized. The other
    // windows call this after "Back" and "Ok".
    void ShowMainWindow();

    // The six outlets the main window answers itself.
    void ShowClockText(const std::string& text) override;
    void ShowAlarmText(const std::string& text) override;
    void SoundBeep() override;
    void LaunchPlayer() override;
    void ShowInvalidTimeMessage() override;
    void ClearEntry() override;

    // The alert window's three, passed on to it.
    void SetAlertUpperText(const std::string& text) override;
    void SetAlertLowerText(const std::string& text) override;
    void ShowAlert() override;
    // The ring's: the alert in front, demanding attention, and the ring notice.
    void ShowRingingAlert() override;

signals:
    // "Exit" or the close box: every window is gone and the timer stopped;
    // the program's entry leaves the event loop.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls(QWidget* client);
    void BuildMenus();

    void Form_Load();
    void Timer1_Timer();
    void Image1_Click();
    void Image2_Click();
    void mnump3_Click();
    void mnusong_Click();
    void mnucredits_Click();
    void mnuonline_Click();
    void mnuquillon_Click();

    // Within the tick, keeps the ring's outward work for just after the
    // tick's displays are painted; at other times runs it at once.
    void AfterTheDisplays(std::function<void()> work);
    // Paints the tick's displays, then runs the work kept for after them.
    void RunRingWork();
    void StartPlayer();
    void ShowAlertRinging();
    // Runs a handler; a failure escaping it is reported and the program goes on.
    void RunHandler(const std::function<void()>& handler);
    void EndProgram();
    AlertWindow* MakeAlert();
    // The ring notice goes once the alert it points to has gone.
    void WithdrawRingNotice();
    // Holds the sleep inhibitor while an alarm is armed, releases it otherwise.
    void KeepAwakeWhileArmed();
    // Sets the running timer's next wait so that it ticks just after the
    // wall clock's next second.
    void PaceTimer();
    // Label6, Label7 and Label8 hold the player and song settings, unseen.
    void ShowPlayerSettings();
    TimeServices Time() const;

    const WindowServices& services_;
    OneReportAtATime reports_;
    DeferredFailures ringFailures_;
    AlarmState state_;
    bool ended_ = false;
    bool ringNoticeShown_ = false;
    bool inTick_ = false;
    std::vector<std::function<void()>> ringWork_;

    QTimer* Timer1 = nullptr;
    TickCursorBlink* cursorBlink_ = nullptr;
    DisplayLabel* Label1 = nullptr;  // clock display
    DisplayLabel* Label2 = nullptr;  // alarm display
    QLabel* Label6 = nullptr;        // SongPath
    QLabel* Label7 = nullptr;        // PlayerFile
    QLabel* Label8 = nullptr;        // PlayerDir
    QLineEdit* Text1 = nullptr;
    QRadioButton* Option1 = nullptr;  // AM

    SingleWindow<AlertWindow> alert_;
    SingleWindow<LocatorWindow> playerLocator_;
    SingleWindow<LocatorWindow> songLocator_;
    SingleWindow<CreditsWindow> credits_;
};

}  // namespace brisvane::ui
