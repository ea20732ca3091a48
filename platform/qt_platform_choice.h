// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace brisvane::platform {

// The window systems a start can reach, as the environment names them and
// their sockets answer.
struct DesktopSession {
    bool x11 = false;      // DISPLAY names an X server that takes connections, or a remote one
    bool wayland = false;  // WAYLAND_DISPLAY (or Wayland's default name) a compositor's socket
};

// Looks for the servers as Qt's X11 and Wayland clients would find them,
// without waiting on either: a local socket is connected to and closed, a
// remote X server is taken to be there. Windows has neither: both false.
DesktopSession FindDesktopSession();

// Which of Qt's window-system platforms the program runs on. On a Wayland
// desktop X11 comes first, through XWayland: there a window can be centred
// and brought to the front, which Wayland leaves to the compositor. Plain
// Wayland is the fallback, and the choice where there is no X server, so
// that Qt does not first try X11 and warn that it is missing. A user's own
// QT_QPA_PLATFORM wins. Windows' Qt has its own platform alone, so nothing
// is asked for there.
class QtPlatformChoice {
public:
    static constexpr char kVariable[] = "QT_QPA_PLATFORM";
    static constexpr char kPreferred[] = "xcb;wayland";
    static constexpr char kWaylandOnly[] = "wayland";
    // On X11 the program's updates are small (a clock label, the entry's
    // cursor), and each one pushed through shared memory wakes Qt's X thread
    // once more for its completion: without it, an idle focused window wakes
    // about a third as often (measured: 6.0 against 2.1 times a second), and
    // the full-screen alert paints as fast. Asked for unless the user chose.
    static constexpr char kNoSharedImages[] = "QT_XCB_NO_MITSHM";

    // Asks for the platforms the session offers unless the user chose;
    // made before the application object, which reads the choice.
    QtPlatformChoice() : QtPlatformChoice(FindDesktopSession()) {}
    explicit QtPlatformChoice(DesktopSession session);

    // Whether Qt has a window system to start on: the user's own choice, or
    // an X server or a Wayland compositor. Without one, Qt would abort the
    // program with advice that does not apply; the program says what is
    // missing and ends instead, before the application object is made.
    bool Found() const { return found_; }

    // Puts QT_QPA_PLATFORM (and QT_XCB_NO_MITSHM) back as the user had it,
    // once the application object exists, so the programs this one starts
    // (the player, the browser) do not inherit the program's own choice.
    void Withdraw();

private:
    bool choseNoSharedImages_ = false;
    bool found_ = true;
    bool chose_ = false;
    bool userHadIt_ = false;
    QByteArray userValue_;
};

}  // namespace brisvane::platform
