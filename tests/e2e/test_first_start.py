# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""First start with no settings files: the main window comes up centred on the
screen with its 366 x 225 client area below the menu bar, with an empty entry
box that has the focus, AM selected, an empty alarm display and a clock that
starts with the first tick; its window class is the one the desktop entry
names, so a desktop ties the window to its menu entry and icon; nothing is
written to the settings folder, and "Exit" ends the program at once with
status 0."""

import os
import re
import time

from harness import EXIT_AT, HERE, SCREEN_HEIGHT, SCREEN_WIDTH, fail, log


def written(folder):
    return [os.path.join(root, name) for root, dirs, files in os.walk(folder) for name in dirs + files][:5]


def test_first_start(brisvane, accessible, sandbox):
    brisvane.start()
    main = brisvane.wait_main_window()
    x, y, w, h = main.geometry()
    log(f"main window {w}x{h} at {x},{y}")
    assert w == 366, f"the main window is {w} px wide, expected 366"
    menu_bar = brisvane.menu_bar

    def at(dx, dy, cw, ch):
        """The extents, in the tree's notation, of a control placed at dx,dy
        of the client area (below the menu bar)."""
        return f"@{x + dx},{y + menu_bar + dy} {cw}x{ch}"

    accessible.wait('"Brisvane " [', "the main window in the accessibility tree")
    window_tree = accessible.subtree('"Brisvane " [')
    for pattern, what in [
        (rf'^ *menu bar "" \[showing\] @{x},{y} 366x{menu_bar}$', f"the menu bar should fill the top {menu_bar} px of the window"),
        (rf" \[showing\] {at(0, 0, 366, 225)}$", "a 366 x 225 client area below the menu bar"),
        (rf'^ *text "Enter Alarm Time" = "" \[showing,focused\] {at(208, 56, 105, 24)}$', "the empty entry box with the focus"),
        (r'^ *radio button "AM" \[showing,checked\] ', "AM selected"),
        (r'^ *radio button "PM" \[showing\] ', "PM not selected"),
        (rf'^ *text "Alarm Set" = "" \[showing\] {at(48, 128, 121, 25)}$', "the empty alarm display"),
        (rf'^ *push button "Exit" \[showing\] {at(40, 176, 57, 28)}$', "the Exit picture"),
        (rf'^ *push button "Set Alarm" \[showing\] {at(192, 176, 122, 30)}$', "the Set Alarm picture"),
    ]:
        if not re.search(pattern, window_tree, re.MULTILINE):
            fail(f"{what}: no line matching /{pattern}/ in\n{window_tree}")
    accessible.wait_matching(
        rf'^ *text "Current Time" = "[0-9]{{2}}:[0-9]{{2}}:[0-9]{{2}}" \[showing\] {at(48, 56, 121, 25)}$',
        "the clock display to show the time after the first tick")

    # Centred: openbox's frame around it may shift it by the frame's own size.
    left, right, top, bottom = main.frame_extents()
    centre_x = x + w // 2 - SCREEN_WIDTH // 2
    centre_y = y + h // 2 - SCREEN_HEIGHT // 2
    assert abs(centre_x) <= max(left, right) + 1 and abs(centre_y) <= max(top, bottom) + 1, (
        f"the main window is not centred: its middle is {centre_x},{centre_y} px off the screen's "
        f"(frame {left},{right},{top},{bottom})")

    desktop_entry = os.path.join(HERE, "..", "..", "app", "org.example.Brisvane.desktop")
    with open(desktop_entry, encoding="utf-8") as f:
        wm_class = re.search(r"^StartupWMClass=(.*)$", f.read(), re.MULTILINE)
    assert wm_class, f"{desktop_entry} names no StartupWMClass"
    window_class = main.wm_class()
    assert window_class and window_class[1] == wm_class.group(1), (
        f"the main window's class is {window_class}, the desktop entry's StartupWMClass {wm_class.group(1)!r}")

    assert not written(sandbox.config), f"start-up wrote to the settings folder: {written(sandbox.config)}"

    clicked = time.monotonic()
    brisvane.click_main(*EXIT_AT)
    brisvane.expect_exit(0, "a click on Exit")
    log(f"the program ended {(time.monotonic() - clicked) * 1000:.0f} ms after the click on Exit")
    assert not written(sandbox.config), f"the program wrote to the settings folder: {written(sandbox.config)}"
