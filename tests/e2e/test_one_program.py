# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""One program per user: a second start, while the user works in another
program, ends with status 0, brings the running program's main window to the
front and leaves one main window on screen. After the first program is
killed (kill -9, its socket left behind), a new start runs as the first."""

import signal

from harness import MAIN_TITLE, log, wait_for


def test_one_program(brisvane, desktop, other_window, sandbox):
    first = brisvane.start()
    main = brisvane.wait_main_window()
    other_window.focus()

    brisvane.start()
    brisvane.expect_exit(0, "a second start", within=10)
    assert brisvane.running(first), f"the first program ended with status {first.returncode}"

    def noticed():
        """Active, or asking for attention through either hint."""
        active = desktop.active_window() == main.id
        attention = "_NET_WM_STATE_DEMANDS_ATTENTION" in main.state() or main.urgent()
        return (active or attention) and (active, attention)

    active, attention = wait_for("the main window to come to the front after the second start", noticed)
    log(f"after the second start the main window is active: {active}, asks for attention: {attention}")
    windows = desktop.windows(MAIN_TITLE)
    assert [w.id for w in windows] == [main.id], f"main windows on screen after the second start: {windows}"

    # Killed, the first leaves its socket; the next start takes its place.
    first.send_signal(signal.SIGKILL)
    first.wait(5)
    desktop.wait_window_gone(MAIN_TITLE, "the killed program's main window")
    third = brisvane.start()
    brisvane.wait_main_window()
    assert brisvane.running(third), f"the start after kill -9 ended with status {third.returncode}"
    # Still the only one, and it answers a start after it as the first did.
    brisvane.start()
    brisvane.expect_exit(0, "a start after the new first", within=10)
    assert brisvane.running(third), "the new first program ended"
    brisvane.proc = third
    brisvane.exit_program()
