# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The desktop session ends while the program runs: SIGHUP or SIGTERM (as at
logout or shutdown) ends it as "Exit" does, with status 0. While armed, the
sleep lock goes with it; while ringing, its notification goes too and the
lid lock is let go, so nothing of it is left on the desktop."""

import os
import signal

from harness import ALERT_TITLE, wait_for

ARMED = ("sleep:idle", "Brisvane", "Alarm set for 06:30:00", "block")


def test_session_end(brisvane, logind, notifications, recorder, sandbox):
    # Armed, then the terminal it was started from goes away.
    brisvane.start()
    brisvane.wait_main_window()
    brisvane.set_alarm("6:30")
    brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    wait_for("the lock for the alarm", lambda: logind.inhibitors() == [ARMED])
    brisvane.proc.send_signal(signal.SIGHUP)
    brisvane.expect_exit(0, "SIGHUP while armed")
    wait_for("the lock to go with the program", lambda: logind.inhibitors() == [])
    assert notifications.calls("Notify") == [], "a notification came without a ring"

    # Ringing, then the session ends.
    recorder.save_with_song(os.path.join(sandbox.tmp, "player"),
                            os.path.join(sandbox.tmp, "music", "morning.mp3"),
                            os.path.join(sandbox.tmp, "recorder.log"))
    brisvane.arm_before_six_thirty()
    wait_for("the notification at the ring", lambda: notifications.calls("Notify"))
    wait_for("the lid held at the ring",
             lambda: any(lock[0] == "handle-lid-switch" for lock in logind.inhibitors()))
    assert notifications.calls("CloseNotification") == [], "the notification went before the end"
    brisvane.proc.send_signal(signal.SIGTERM)
    brisvane.expect_exit(0, "SIGTERM while ringing")
    closed = wait_for("CloseNotification at the end", lambda: notifications.calls("CloseNotification"))
    assert closed == [[1]], f"expected CloseNotification(1) once, got {closed}"
    wait_for("every lock to go with the program", lambda: logind.inhibitors() == [])
