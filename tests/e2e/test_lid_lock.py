# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The lid lock, through a mock logind on a private system bus: while the
alarm is armed the program holds its "sleep:idle" lock; from the ring until
"Back" it also holds "handle-lid-switch" in block mode, so that a machine
woken for the ring with its lid closed stays awake; "Back" releases that one
alone (the alarm stays armed for the next morning), and "Exit" the other."""

import os

from harness import ALERT_TITLE, BACK_AT, wait_for

SLEEP = ("sleep:idle", "Brisvane", "Alarm set for 06:30:00", "block")
LID = ("handle-lid-switch", "Brisvane", "Alarm ringing for 06:30:00", "block")


def test_lid_lock_from_ring_to_back(brisvane, desktop, recorder, logind, sandbox):
    stamps = os.path.join(sandbox.tmp, "stamps")
    recorder.save_stamp(stamps)

    def expect_locks(expected, what):
        wait_for(what, lambda: brisvane.require_running() and sorted(logind.inhibitors()) == sorted(expected))

    brisvane.arm_before_six_thirty()
    expect_locks([SLEEP], "the sleep lock for the armed alarm")
    assert logind.calls("Inhibit") == 1, f"more than the sleep lock before the ring:\n{logind.logged()}"

    wait_for("the ring (the player starts)", lambda: brisvane.require_running() and os.path.exists(stamps)
             and os.path.getsize(stamps))
    expect_locks([SLEEP, LID], "the lid lock beside the sleep lock at the ring")

    alert = brisvane.wait_window(ALERT_TITLE, "the alert window at the ring")
    desktop.click(alert, *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    expect_locks([SLEEP], "the lid lock released at Back, the sleep lock kept")
    assert logind.calls("Inhibit") == 2, f"expected two lock requests in all:\n{logind.logged()}"

    brisvane.exit_program()
    assert logind.inhibitors() == [], f"a lock outlived the program: {logind.inhibitors()}"
