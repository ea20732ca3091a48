# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The session bus stopped (SIGSTOP) while the program runs: arm, ring, Back
and Exit on time, the clock display never still for more than 2 s
(hung_bus.py)."""

from hung_bus import run_with_the_bus_stopped


def test_hung_session_bus(brisvane, desktop, clock, recorder, logind, systemd, notifications, session_bus, processes,
                       sandbox):
    run_with_the_bus_stopped("session", brisvane, desktop, clock, recorder, logind, session_bus, processes, sandbox)
