# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Someone typing in another program when the alarm rings: the alert comes to
the front and takes the keyboard, but what they go on typing (Space, Enter,
letters) does not answer it. The alert stays up with WAKE UP !!!, its
notification stays open, and nothing lands in the main window's time box.
A click on "Back" still closes both at once."""

import os

from harness import ALERT_TITLE, BACK_AT, wait_for


def test_keys_at_the_ring(brisvane, accessible, desktop, clock, recorder, notifications, other_window,
                          sandbox):
    recorder.save_with_song(os.path.join(sandbox.tmp, "player"),
                            os.path.join(sandbox.tmp, "music", "morning.mp3"),
                            os.path.join(sandbox.tmp, "recorder.log"))
    clock.set("2026-12-22 06:00:00")
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    brisvane.arm_and_go_back("6:30")

    other_window.focus()
    clock.set("2026-12-22 06:29:59")
    desktop.type("typing away ")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window at the ring")
    wait_for("the alert window to take the keyboard", lambda: desktop.active_window() == alert.id)
    # What the person goes on typing, as the alert takes the keyboard.
    desktop.type("and on ")
    desktop.key("space", "Return", "KP_Enter", "space", "b")
    desktop.type(" still typing")

    accessible.wait('label "WAKE UP !!!" [showing]', "the alert window to still say WAKE UP !!!")
    assert desktop.find_window(ALERT_TITLE) is not None, "the keys closed the alert window"
    wait_for("the notification at the ring", lambda: notifications.calls("Notify"))
    assert notifications.calls("CloseNotification") == [], "the keys closed the notification"

    desktop.click(alert, *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    closed = wait_for("CloseNotification after Back", lambda: notifications.calls("CloseNotification"))
    assert closed == [[1]], f"expected CloseNotification(1) once, got {closed}"
    # The keys came before the click, in the order they were typed: by now
    # any of them that went astray would be in the time box.
    tree = accessible.read()
    assert '"Enter Alarm Time" = "6:30"' in tree, "keys typed at the ring reached the time box"
