// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/failure_report.h"
#include "ui/one_report_at_a_time.h"
#include "ui/single_window.h"
#include "ui/window_services.h"
#include "ui/windows/alert_window.h"
#include "ui/windows/credits_window.h"
#include "ui/windows/locator_window.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace brisvane {
class AlarmClock;
}

namespace brisvane::ui {

class DisplayLabel;
class TickCursorBlink;

// The main window (Form1): the clock, the alarm entry and the menus. It shows
// what the alarm object (alarm/alarm_clock.h) tells it, passing the alert's
// texts on to the alert window, and hands "Set Alarm" to it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Loads the saved settings into the alarm's state; the caller starts
    // the alarm's timer and shows the window.
    MainWindow(AlarmClock& alarm, const WindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the main window in front, restoring it when minimized. The other
    // windows call this after "Back" and "Ok".
    void ShowMainWindow();

    // The ring: the alert in front with `text` ("WAKE UP !!!") below,
    // created if need be, demanding attention and announcing the text.
    void ShowRingingAlert(const QString& text);
    // Brings the alert window to the front again, if it is still open (the
    // ring notice's action).
    void RaiseAlert();
    // Reports a failure of the ring once the tick that rang is over, or at
    // once when it comes later.
    void ReportRingFailure(const QString& report);
    // Ends the program as "Exit" does.
    void EndProgram();
    // Reports a problem of the start in a message box over this window, once
    // the event loop runs and the window is up.
    void ReportOnceShown(const QString& report);

signals:
    // The alert window was closed, by "Back" or its close box: the ring is
    // answered.
    void alertClosed();
    // "Exit" or the close box: every window is gone and the alarm stopped;
    // the program's entry leaves the event loop.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls(QWidget* client);
    void BuildMenus();
    void FollowAlarm();

    void Form_Load();
    void Image1_Click();
    void Image2_Click();
    void mnump3_Click();
    void mnusong_Click();
    void mnucredits_Click();
    void mnuonline_Click();
    void mnuquillon_Click();

    void ShowInvalidTimeMessage();
    void ReportRingFailures();
    // While the alert covers this window, its displays take their new texts
    // (a screen reader still reads them) without being painted; uncovered,
    // they are painted as they now stand.
    void FollowCover();
    // Runs a handler; a failure escaping it is reported and the program goes on.
    void RunHandler(const std::function<void()>& handler);
    AlertWindow* MakeAlert();
    // Label6, Label7 and Label8 hold the player and song settings, unseen.
    void ShowPlayerSettings();

    AlarmClock& alarm_;
    const WindowServices& services_;
    OneReportAtATime reports_;
    DeferredFailures ringFailures_;
    bool ended_ = false;
    bool ringReportsWait_ = false;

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
