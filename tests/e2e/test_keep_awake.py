# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The machine is kept awake while an alarm is armed, through a mock logind on
a private system bus. Setting 6:30 takes one inhibitor lock: what
"sleep:idle", who "Brisvane", why "Alarm set for 06:30:00", mode "block".
Setting 7:15 then takes no second one. An invalid entry releases it (the mock
sees its descriptor closed) before its message waits for the user; setting
6:30 again takes a new one, and "Exit" releases it. Then, started with no
system bus, the program says so once on standard error however often the
alarm is set, and goes on."""

from harness import ALERT_TITLE, MESSAGE_TITLE, wait_for

LOCK = ("sleep:idle", "Brisvane", "Alarm set for 06:30:00", "block")


def test_keep_awake(brisvane, accessible, desktop, logind, sandbox):
    def enter(text):
        """Replaces the entry box's text and clicks "Set Alarm"."""
        desktop.activate(brisvane.main)
        desktop.key("ctrl+a")
        brisvane.set_alarm(text)

    def expect_locks(expected, what):
        wait_for(what, lambda: brisvane.require_running() and logind.inhibitors() == expected)

    def dismiss_message():
        box = brisvane.wait_window(MESSAGE_TITLE, "the message box about the invalid time")
        desktop.activate(box)
        desktop.key("Return")
        desktop.wait_window_gone(MESSAGE_TITLE, "the message box after Enter")

    brisvane.start()
    brisvane.wait_main_window()
    assert logind.inhibitors() == [], f"a lock is held before any alarm is set: {logind.inhibitors()}"

    brisvane.set_alarm("6:30")
    brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    expect_locks([LOCK], "the lock for the alarm at 6:30")
    assert 'Inhibit "sleep:idle" "Brisvane" "Alarm set for 06:30:00" "block"' in logind.logged(), \
        f"the lock was not asked for as expected:\n{logind.logged()}"

    # Once the alarm display shows 7:15 the click is handled, and a second
    # request, if one were made, is on its way; the count after the next
    # arming catches a late one too.
    enter("7:15")
    accessible.wait('text "Alarm Set" = "07:15:00"', "the alarm display to show 07:15:00")
    assert logind.calls("Inhibit") == 1, f"setting the alarm again took another lock:\n{logind.logged()}"
    expect_locks([LOCK], "the one lock kept")

    enter("25:00")
    brisvane.wait_window(MESSAGE_TITLE, "the message box about the invalid time")
    expect_locks([], "the lock to be released while the message is open")
    dismiss_message()

    enter("6:30")
    expect_locks([LOCK], "a new lock for the alarm set again")
    assert logind.calls("Inhibit") == 2, f"expected two lock requests in all:\n{logind.logged()}"
    brisvane.exit_program()
    assert logind.inhibitors() == [], f"the lock outlived the program: {logind.inhibitors()}"

    # No system bus at all.
    brisvane.start(DBUS_SYSTEM_BUS_ADDRESS=sandbox.no_system_bus)
    brisvane.wait_main_window()
    brisvane.set_alarm("6:30")
    brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm without a bus")
    enter("7:15")
    enter("25:00")
    dismiss_message()
    enter("6:30")
    brisvane.require_running()
    brisvane.exit_program()
    # Counted once the program has ended, so that every message is in.
    with open(brisvane.log, encoding="utf-8", errors="replace") as f:
        output = f.read()
    messages = output.count("\nBrisvane: the machine may sleep while the alarm is set: no system bus")
    assert messages == 1, f"expected one message about the missing system bus, found {messages}:\n{output}"
