# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""An invalid entry, 25:00 with PM: the message box captioned "Brisvane V 1.0"
says "The time you entered was not valid." with one OK button; Enter closes
it, and only then the alert window opens, with an empty lower text."""

from harness import ALERT_TITLE, MESSAGE_TITLE, PM_AT, SET_ALARM_AT


def test_invalid_entry(brisvane, accessible, desktop):
    brisvane.start()
    main = brisvane.wait_main_window()

    desktop.activate(main)
    brisvane.type_in_entry("25:00")
    brisvane.click_main(*PM_AT)
    accessible.wait_matching(r'^ *radio button "PM" \[[a-z,]*checked', "PM to be selected")
    brisvane.click_main(*SET_ALARM_AT)
    box = brisvane.wait_window(MESSAGE_TITLE, "the message box about the invalid time")
    assert desktop.find_window(ALERT_TITLE) is None, "the alert window opened before the message box was closed"

    accessible.wait('"Brisvane V 1.0"', "the message box in the accessibility tree")
    box_tree = accessible.subtree('"Brisvane V 1.0"')
    assert 'label "The time you entered was not valid."' in box_tree, \
        f'the message box does not say "The time you entered was not valid.":\n{box_tree}'
    assert 'push button "OK"' in box_tree and box_tree.count("push button") == 1, \
        f"the message box should have exactly one button, OK:\n{box_tree}"

    desktop.activate(box)
    desktop.key("Return")
    desktop.wait_window_gone(MESSAGE_TITLE, "the message box after Enter")
    brisvane.wait_window(ALERT_TITLE, "the alert window after the message")
    brisvane.require_running()
