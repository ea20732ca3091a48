// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace brisvane::platform {

// Which of Qt's window-system platforms the program runs on. On a Wayland
// desktop X11 comes first, through XWayland: there a window can be centred
// and brought to the front, which Wayland leaves to the compositor. Plain
// Wayland stays the fallback where there is no X server. A user's own
// QT_QPA_PLATFORM wins. Windows' Qt has its own platform alone, so nothing
// is asked for there.
class QtPlatformChoice {
public:
    static constexpr char kVariable[] = "QT_QPA_PLATFORM";
    static constexpr char kPreferred[] = "xcb;wayland";

    // Asks for the preferred platforms unless the user chose; made before
    // the application object, which reads the choice.
    QtPlatformChoice();
    // Puts QT_QPA_PLATFORM back as the user had it, once the application
    // object exists, so the programs this one starts (the player, the
    // browser) do not inherit the program's own choice.
    void Withdraw();

private:
    bool chose_ = false;
    bool userHadIt_ = false;
    QByteArray userValue_;
};

}  // namespace brisvane::platform
