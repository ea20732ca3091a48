# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The ring comes on the second: the program is started several times, each at
a random fraction of a second, and each time the alarm 6:30 rings (the
stand-in player starts) between 1.00 and 1.05 s after 6:30:00 by the faked
clock: one second late by the skip rule, then within a few milliseconds of
the second turning, wherever the start fell within its second.
E2E_RING_RUNS sets the number of runs (default 5); every latency is logged."""

import calendar
import os
import random
import time

from harness import log, wait_for


def test_ring_on_the_second(brisvane, desktop, recorder, sandbox):
    runs = int(os.environ.get("E2E_RING_RUNS", "5"))
    stamps = os.path.join(sandbox.tmp, "stamps")
    recorder.save_stamp(stamps)
    alarm_ns = calendar.timegm(time.strptime("2026-12-22 06:30:00", "%Y-%m-%d %H:%M:%S")) * 10**9

    latencies = []
    for run in range(1, runs + 1):
        if os.path.exists(stamps):
            os.remove(stamps)
        # A start at a random fraction of a second: the faked clock keeps the
        # real fraction, since its offset is whole seconds.
        time.sleep((random.random() - time.time() % 1) % 1)
        brisvane.arm_before_six_thirty()
        wait_for(f"the ring of run {run}", lambda: os.path.exists(stamps) and os.path.getsize(stamps))
        with open(stamps) as f:
            latency_ms = (int(f.readline()) - alarm_ns) // 10**6
        latencies.append(latency_ms)
        log(f"run {run}: the player started {latency_ms / 1000:.3f} s after 6:30:00")
        brisvane.stop()

    log(f"latencies in ms: {latencies}")
    for latency_ms in latencies:
        assert 1000 <= latency_ms <= 1050, \
            f"a ring came {latency_ms} ms after the alarm time, outside 1000 to 1050 ms (all: {latencies})"
