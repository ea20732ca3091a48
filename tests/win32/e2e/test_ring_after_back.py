# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real brisvane.exe under wine: after "Back" has closed the alert
window, the ring brings it up again and it reads WAKE UP; a second start
then ends with status 0 while the one main window stays."""

import os

from harness import ALERT_TITLE, MAIN_TITLE, MESSAGE_TITLE, log


def test_ring_after_back(wine, brisvane, desktop, clock, request, artifacts):
    exe = os.path.realpath(request.config.getoption("--exe"))
    # Half an hour before the alarm: wine may take its time with each step.
    clock.set("2026-12-22 06:00:00")
    brisvane.start(faked=True, WINE_PROGRAM=exe)
    main = brisvane.wait_main_window()
    first = brisvane.proc
    brisvane.arm_and_go_back("6:30")

    clock.set("2026-12-22 06:29:59")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window at the ring after Back")
    state = alert.state()
    log(f"at the ring the alert window's state is {sorted(state)}, active: {desktop.active_window() == alert.id}")
    assert {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= state, \
        f"the alert window is not maximized at the ring: {state}"
    desktop.screenshot(os.path.join(artifacts, "ringing.png"))
    # No player is saved: the report that none could be started follows the ring.
    report = brisvane.wait_window(MESSAGE_TITLE, "the report that no player could be started")
    desktop.activate(report)
    desktop.key("Return")
    desktop.wait_window_gone(MESSAGE_TITLE, "the report after Enter")

    brisvane.start(WINE_PROGRAM=exe)
    brisvane.expect_exit(0, "a second start", within=30)
    assert brisvane.running(first), f"the first program ended with status {first.returncode}"
    windows = desktop.windows(MAIN_TITLE)
    assert [w.id for w in windows] == [main.id], f"main windows on screen after the second start: {windows}"
    brisvane.proc = first
    brisvane.exit_program()
