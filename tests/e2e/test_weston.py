# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""On a Wayland desktop (weston 10, its x11 backend in a window of the
scenario's X server, with XWayland) where the user chose no Qt platform, the
program runs on XWayland: the main window and a locator open centred on
weston's output, and at the ring after "Back" the alert window comes to the
front, over the main window. The player it starts does not inherit the
program's own platform choice."""

import os

from harness import ALERT_TITLE, MAIN_TITLE, log, make_executable, wait_for

LOCATOR_TITLE = "^MP3 Player Locator$"
# Weston's frame around an X window: its title bar above, a border around.
FRAME_SLACK = 40
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def expect_centred(window, weston, what):
    """Weston's window manager places a window once it is mapped: its place
    is read once it has stood still for a few polls."""
    places = []

    def settled():
        places.append(window.geometry())
        return len(places) >= 4 and len(set(places[-4:])) == 1

    wait_for(f"{what} to stand still", settled)
    x, y, w, h = places[-1]
    off_x = x + w // 2 - weston.WIDTH // 2
    off_y = y + h // 2 - weston.HEIGHT // 2
    log(f"{what}: {w}x{h} at {x},{y}, its middle {off_x},{off_y} px off the output's; places {sorted(set(places))}")
    assert abs(off_x) <= FRAME_SLACK and abs(off_y) <= FRAME_SLACK, \
        f"{what} is not centred: its middle is {off_x},{off_y} px off the output's ({w}x{h} at {x},{y})"


def save_platform_noting_player(sandbox, noted):
    """A player that notes the Qt platform its environment chooses."""
    folder = os.path.join(sandbox.tmp, "player")
    make_executable(os.path.join(folder, "player"),
                    f"#!/bin/sh\necho \"${{QT_QPA_PLATFORM-unset}}\" >'{noted}'\n")
    sandbox.write_setting("mp3song.txt", os.path.join(sandbox.tmp, "song.mp3"))
    sandbox.write_setting("mp3loc.txt", os.path.join(folder, "player"))
    sandbox.write_setting("mp3dir.txt", folder + "/")
    sandbox.write_setting("mp3file.txt", "player")


def test_weston(brisvane, accessible, weston, desktop, clock, sandbox, artifacts):
    noted = os.path.join(artifacts, "player-platform.txt")
    save_platform_noting_player(sandbox, noted)
    xwayland = weston.xwayland
    # Half an hour before the alarm: the steps before the ring may be slow.
    clock.set("2026-12-22 06:00:00")
    # A desktop on which Qt itself would take its wayland platform.
    brisvane.start(faked=True, QT_QPA_PLATFORM=None, XDG_CURRENT_DESKTOP="GNOME", **weston.env)
    main = xwayland.wait_window(MAIN_TITLE, "the main window on XWayland", alive=brisvane.require_running)
    expect_centred(main, weston, "the main window")
    _, _, _, main_h = main.geometry()
    menu_bar = main_h - 225

    def clock_display_colour():
        """The main window's clock display, white behind its blue figures,
        as weston's output shows it."""
        x, y, _, _ = main.geometry()
        return weston.screenshot().getpixel((x + 50, y + menu_bar + 58))

    # Keys reach the window weston focused: the main window, its entry box.
    desktop.activate(weston.window)
    desktop.type("6:30")
    accessible.wait('text "Enter Alarm Time" = "6:30"', "the typed time in the entry box")
    accessible.press('push button "Set Alarm"')
    xwayland.wait_window(ALERT_TITLE, "the alert window after Set Alarm", alive=brisvane.require_running)
    accessible.press('push button "Back"')
    xwayland.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    wait_for("the main window in front again after Back", lambda: clock_display_colour() == WHITE)

    # The alert's going left weston's keyboard focus where it was.
    weston.activate(main)
    desktop.key("alt+p")
    accessible.wait('menu item "Set MP3 Player..." [showing', "the Preferences menu after Alt+P")
    desktop.key("Return")
    locator = xwayland.wait_window(LOCATOR_TITLE, "the player locator", alive=brisvane.require_running)
    expect_centred(locator, weston, "the player locator")
    accessible.press('push button "Back"')
    xwayland.wait_window_gone(LOCATOR_TITLE, "the player locator after Back")
    wait_for("the main window in front after the locator", lambda: clock_display_colour() == WHITE)
    weston.screenshot().save(os.path.join(artifacts, "before-the-ring.png"))

    clock.set("2026-12-22 06:29:59")
    xwayland.wait_window(ALERT_TITLE, "the alert window at the ring", alive=brisvane.require_running)
    accessible.wait('label "WAKE UP !!!" [showing]', "the alert window to say WAKE UP !!!")
    # In front: the black alert window covers the main window's clock display.
    wait_for("the alert window in front of the main window at the ring", lambda: clock_display_colour() == BLACK)
    weston.screenshot().save(os.path.join(artifacts, "ringing.png"))
    wait_for("the player to start", lambda: os.path.exists(noted) and os.path.getsize(noted))
    with open(noted) as f:
        assert f.read() == "unset\n", f"the player inherited QT_QPA_PLATFORM: {open(noted).read()!r}"
