# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the hung-bus scenarios share (test_hung_system_bus.py and
test_hung_session_bus.py, one file each, as each takes its buses' mocks
once a run). A bus whose daemon takes connections and answers nothing (dbus-daemon
stopped with SIGSTOP) holds nothing up: the system bus with logind on it,
and separately the session bus with systemd and the notification server on
it, stopped once the main window is up. The user arms 6:30, clicks "Back",
the alarm rings, "Back" again, and "Exit". Meanwhile the clock display,
read from the screen, never stands still for more than 2 s, the player
starts at 6:30:01 by the faked clock (within a second), and Exit ends the
program within 1 s."""

import calendar
import os
import signal
import time

from conftest import bus_daemon
from harness import ALERT_TITLE, BACK_AT, EXIT_AT, POLL, log, wait_for

CLOCK_DISPLAY = (48, 56, 121, 25)  # in the main window's client area, below the menu bar
ALARM = calendar.timegm(time.strptime("2026-12-22 06:30:00", "%Y-%m-%d %H:%M:%S"))


def watch_clock(desktop, brisvane, seconds):
    """Reads the clock display from the screen for seconds; returns the
    longest time it stood still (from the start of the watch)."""
    x, y, w, h = CLOCK_DISPLAY
    left, top = brisvane.main_x + x, brisvane.main_y + brisvane.menu_bar + y
    from Xlib import X
    last, changed, longest = None, time.monotonic(), 0.0
    end = changed + seconds
    while time.monotonic() < end:
        brisvane.require_running()
        image = desktop.root.get_image(left, top, w, h, X.ZPixmap, 0xFFFFFFFF).data
        now = time.monotonic()
        if image != last:
            longest = max(longest, now - changed)
            last, changed = image, now
        time.sleep(POLL)
    return max(longest, time.monotonic() - changed)


def run_with_the_bus_stopped(bus, brisvane, desktop, clock, recorder, logind, session_bus, processes, sandbox):
    stamps = os.path.join(sandbox.tmp, f"stamps-{bus}")
    recorder.save_stamp(stamps)
    daemon = bus_daemon(processes, logind.address if bus == "system" else session_bus)
    clock.set("2026-12-22 06:29:30")
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    os.kill(daemon.pid, signal.SIGSTOP)
    try:
        brisvane.arm_and_go_back("6:30")
        # Past the 5 s the program gives a bus to answer.
        armed_gap = watch_clock(desktop, brisvane, 7)

        clock.set("2026-12-22 06:29:59")
        ring = wait_for("the ring (the player starts)", lambda: brisvane.require_running() and os.path.exists(stamps)
                        and os.path.getsize(stamps) and int(open(stamps).readline()) / 1e9)
        alert = brisvane.wait_window(ALERT_TITLE, "the alert window at the ring")
        desktop.click(alert, *BACK_AT)
        desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back at the ring")
        rung_gap = watch_clock(desktop, brisvane, 6)

        clicked = time.monotonic()
        brisvane.click_main(*EXIT_AT)
        try:
            status = brisvane.proc.wait(5)
        except Exception:
            status = None
        took = time.monotonic() - clicked
    finally:
        os.kill(daemon.pid, signal.SIGCONT)
    log(f"{bus} bus stopped: the clock display stood still at most {armed_gap:.3f} s while armed and "
        f"{rung_gap:.3f} s after the ring; the player started {ring - ALARM:.3f} s after 6:30:00; "
        f"Exit took {took:.3f} s")
    assert armed_gap <= 2.0 and rung_gap <= 2.0, \
        f"the clock display stood still {armed_gap:.3f} s while armed, {rung_gap:.3f} s after the ring"
    assert 1.0 <= ring - ALARM <= 2.0, f"the player started {ring - ALARM:.3f} s after 6:30:00, expected at 6:30:01"
    assert status == 0 and took <= 1.0, f"Exit ended the program with status {status} after {took:.3f} s"
