// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QCloseEvent;
class QTimer;

namespace brisvane::ui {

class Announcement;
class PictureButton;

// The full-screen alert (Form2): the current time above, "Wake At:" and the
// armed alarm below, "Back" to return to the main window.
class AlertWindow : public QWidget {
    Q_OBJECT

public:
    // `showMain` makes sure the main window exists and shows it ("Back").
    AlertWindow(std::function<void()> showMain, QWidget* parent);
    ~AlertWindow() override;

    void SetUpperText(const QString& text);
    void SetLowerText(const QString& text);

    // Maximized, in front, modeless.
    void ShowMaximizedInFront();
    // As above, for a ring: the person may be typing elsewhere when it comes,
    // so "Back" does not hold the focus, and the keys of the first moments
    // (kKeyGuard) act on nothing, neither here nor in the window behind.
    // After that Tab reaches "Back"; a click on it works at once.
    void ShowRinging();

    static constexpr int kKeyGuardMilliseconds = 2000;
    // Within the first moments of a ring, when keys do nothing.
    bool KeysGuarded() const;
    // Asks the desktop to call the person to this window: the urgency hint
    // on X11, a flashing taskbar button on Windows. Cleared by the desktop
    // once the window is active.
    void DemandAttention();
    // Has a screen reader speak the lower text now, as the ring does.
    void AnnounceLowerText();
    // Has a screen reader speak the armed time under its caption ("Wake At:
    // 6:30:00 AM"), as arming does; nothing when no alarm is armed.
    void AnnounceWakeAt();

signals:
    // The window was closed, by "Back" or its close box.
    void closed();
    // The first moments of a ring are over: keys act again.
    void keysCount();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Image1_Click();

    std::function<void()> showMain_;
    QLabel* wakeAt_ = nullptr;  // Label2
    QLabel* upper_ = nullptr;   // Label1(0)
    QLabel* lower_ = nullptr;   // Label1(1)
    Announcement* announcement_ = nullptr;
    QTimer* keyGuard_ = nullptr;
};

}  // namespace brisvane::ui
