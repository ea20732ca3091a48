// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QCloseEvent;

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
    // Asks the desktop to call the person to this window: the urgency hint
    // on X11, a flashing taskbar button on Windows. Cleared by the desktop
    // once the window is active.
    void DemandAttention();
    // Has a screen reader speak the lower text now, as the ring does.
    void AnnounceLowerText();

signals:
    // The window was closed, by "Back" or its close box.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Image1_Click();

    std::function<void()> showMain_;
    QLabel* upper_ = nullptr;  // Label1(0)
    QLabel* lower_ = nullptr;  // Label1(1)
    Announcement* announcement_ = nullptr;
};

}  // namespace brisvane::ui
