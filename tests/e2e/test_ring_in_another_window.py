# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The ring reaches a user at work in another program: with another X client
holding the focus, the user arms 6:30 and clicks "Back". At the ring the alert
window is on screen again, maximized, active or asking for attention, and
reads WAKE UP !!!; the desktop's notification server gets exactly one Notify
for it, and "Back" closes that notification."""

import os

from harness import ALERT_TITLE, BACK_AT, log, wait_for


def test_ring_in_another_window(brisvane, accessible, desktop, clock, recorder, notifications, other_window,
                                sandbox, artifacts):
    recorder.save_with_song(os.path.join(sandbox.tmp, "player"),
                            os.path.join(sandbox.tmp, "music", "morning.mp3"),
                            os.path.join(artifacts, "recorder.log"))
    clock.set("2026-12-22 06:00:00")  # far enough ahead of the alarm for a slow machine
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    brisvane.arm_and_go_back("6:30")

    # Back at work in the other program when the alarm comes.
    other_window.focus()
    assert notifications.calls("Notify") == [], "a notification came before the ring"
    clock.set("2026-12-22 06:29:59")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window at the ring")
    accessible.wait('label "WAKE UP !!!" [showing]', "the alert window to say WAKE UP !!!")

    def noticed():
        """Active, or asking for attention through either hint."""
        state = alert.state()
        active = desktop.active_window() == alert.id
        attention = "_NET_WM_STATE_DEMANDS_ATTENTION" in state
        return (active or attention or alert.urgent()) and (active, attention, alert.urgent())

    active, attention, urgent = wait_for("the alert window to be active or ask for attention", noticed)
    log(f"at the ring the alert window is active: {active}, demands attention: {attention}, urgent: {urgent}")
    state = alert.state()
    assert {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= state, \
        f"the alert window is not maximized at the ring: {state}"

    calls = wait_for("the notification at the ring", lambda: notifications.calls("Notify"))
    log(f"Notify {calls}")
    assert len(calls) == 1, f"expected one Notify, got {calls}"
    app_name, replaces_id, icon, summary, body, actions, hints, timeout = calls[0]
    assert (app_name, replaces_id, icon, summary, body) == \
        ("Brisvane", 0, "org.example.Brisvane", "WAKE UP !!!", "06:30:00"), f"Notify {calls[0]}"
    assert "default" in actions[::2], f"the notification has no default action: {actions}"
    assert hints == {"desktop-entry": "org.example.Brisvane", "urgency": 2, "category": "x-brisvane.alarm"}, \
        f"the notification's hints are {hints}"
    assert timeout == 0, f"the notification expires after {timeout} ms"

    # Back closes the notification the server gave the ring: the mock
    # numbers them from 1.
    assert notifications.calls("CloseNotification") == [], "the notification was closed before Back"
    desktop.click(alert, *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    closed = wait_for("CloseNotification after Back", lambda: notifications.calls("CloseNotification"))
    log(f"CloseNotification {closed}")
    assert closed == [[1]], f"expected CloseNotification(1) once, got {closed}"
    assert len(notifications.calls("Notify")) == 1, "Back sent another notification"
