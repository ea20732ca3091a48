# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sixty mornings with the alarm set once: each day the wake-up timer (the
mock systemd's, on the session bus) elapses and unloads at 6:30:00, the
faked clock jumps past it, the program rings and makes the timer for the
next morning. After every step exactly one timer is loaded, due the next
morning, and each ring made exactly one."""

import calendar
import os
import time

from harness import log, wait_for

TIMER = "org.example.Brisvane-wake.timer"
DAYS = 60
FIRST = "2026-12-22"


def day(n, clock_time):
    """FIRST plus n days at clock_time, as "YYYY-MM-DD hh:mm:ss"."""
    start = calendar.timegm(time.strptime(FIRST, "%Y-%m-%d"))
    return time.strftime("%Y-%m-%d ", time.gmtime(start + n * 86400)) + clock_time


def test_sixty_days_one_timer(brisvane, desktop, clock, recorder, systemd, sandbox):
    stamps = os.path.join(sandbox.tmp, "stamps")
    recorder.save_stamp(stamps)

    def rings():
        if not os.path.exists(stamps):
            return 0
        with open(stamps, encoding="utf-8") as f:
            return sum(1 for line in f if line.strip())

    def expect_one_timer(when, what):
        wait_for(what, lambda: brisvane.require_running() and systemd.units() == {TIMER: when + " UTC"})

    clock.set(day(0, "06:00:00"))
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    brisvane.arm_and_go_back("6:30")
    expect_one_timer(day(0, "06:30:00"), "the first morning's timer")

    started = time.monotonic()
    for n in range(DAYS):
        # The timer goes off and unloads; the program rings on its next tick.
        systemd.elapse(day(n, "06:30:00") + " UTC")
        clock.set(day(n, "06:30:01"))
        wait_for(f"ring {n + 1}", lambda: brisvane.require_running() and rings() >= n + 1)
        expect_one_timer(day(n + 1, "06:30:00"), f"the timer for the morning after ring {n + 1}")
        assert rings() == n + 1, f"{rings()} rings on {n + 1} mornings"
    log(f"{DAYS} mornings in {time.monotonic() - started:.1f} s")
    assert len(systemd.calls("StartTransientUnit")) == DAYS + 1, \
        f"{len(systemd.calls('StartTransientUnit'))} timers made for {DAYS + 1} armings"

    brisvane.exit_program()
    wait_for("the last timer to be stopped at Exit", lambda: systemd.units() == {})
    with open(brisvane.log, encoding="utf-8", errors="replace") as f:
        assert "cannot wake itself" not in f.read(), "the program said it cannot set the wake-up"
