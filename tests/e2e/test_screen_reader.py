# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader finds through AT-SPI: the windows as frames named by
their captions, the picture buttons as push buttons with a Press action, and
the entry box and the two displays named by the captions above them.
Pressing "Set Alarm" through the reader arms the alarm typed in the entry
box; "Back" and "Exit" work the same way, and the program ends with status 0."""

from harness import ALERT_TITLE


def test_screen_reader(brisvane, accessible, desktop):
    brisvane.start()
    main = brisvane.wait_main_window()
    accessible.wait_matching(r'^ *text "Current Time" = "[0-9]{2}:[0-9]{2}:[0-9]{2}" \[showing\]',
                             "the clock display, named by its caption, to show the time")
    main_tree = accessible.subtree('frame "Brisvane " [')
    # A picture button may hold the keyboard focus: its states may go on.
    for line in ('push button "Exit" [showing', 'push button "Set Alarm" [showing',
                 'text "Enter Alarm Time" = "" [showing,focused]', 'text "Alarm Set" = "" [showing]'):
        assert line in main_tree, f"the main window lacks '{line}':\n{main_tree}"
    for button in ("Exit", "Set Alarm"):
        actions = accessible.actions(f'push button "{button}"')
        assert "Press" in actions, f'"{button}" offers no Press action, only: {actions}'

    # The entry box has the focus; the reader's user types and presses "Set Alarm".
    desktop.activate(main)
    desktop.type("6:30")
    accessible.wait('text "Enter Alarm Time" = "6:30"', "the typed time in the entry box")
    accessible.press('push button "Set Alarm"')
    accessible.wait('text "Alarm Set" = "06:30:00" [showing]', "the alarm display to show the alarm Press armed")
    brisvane.wait_window(ALERT_TITLE, "the alert window after Press on Set Alarm")
    accessible.wait('frame "Full Screen Alert " [', "the alert window as a frame named by its caption")
    assert 'push button "Back" [showing' in accessible.subtree('frame "Full Screen Alert " ['), \
        "the alert window has no push button Back"
    accessible.press('push button "Back"')
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Press on Back")

    # The credits window, from its menu by the keyboard.
    desktop.activate(main)
    desktop.key("alt+c")
    accessible.wait('menu item "Credtis..." [showing', "the Credits menu after Alt+C")
    desktop.key("Return")
    brisvane.wait_window("^Brisvane Credits$", "the credits window")
    accessible.wait('frame "Brisvane Credits" [', "the credits window as a frame named by its caption")
    accessible.press('push button "Back"')
    desktop.wait_window_gone("^Brisvane Credits$", "the credits window after Press on Back")

    accessible.press('push button "Exit"')
    brisvane.expect_exit(0, "Press on Exit")
