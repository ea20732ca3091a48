# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A sound server that takes the connection and never answers (PulseAudio
stopped with SIGSTOP) does not silence the ring: the platform beep, the X
bell, sounds within 2 s of the ring, and standard error says once why."""

import os
import signal

from harness import log, wait_for

REASON = "Brisvane: the alarm sounds as the plain beep: the sound server did not start the sound within 1500 ms"


def test_hung_sound_server(brisvane, desktop, recorder, sound_server, bells, sandbox):
    stamps = os.path.join(sandbox.tmp, "stamps")
    recorder.save_stamp(stamps)
    # The server's socket still takes connections, but nothing answers them.
    os.kill(sound_server.proc.pid, signal.SIGSTOP)
    try:
        brisvane.arm_before_six_thirty()
        wait_for("the ring (the player starts)", lambda: os.path.exists(stamps) and os.path.getsize(stamps))
        with open(stamps) as f:
            ring = int(f.readline()) / 1e9 - brisvane.clock.offset
        assert not [t for t in bells.times() if t < ring], f"a bell before the ring: {bells.times()}"
        beep = wait_for("the beep after the ring", lambda: [t for t in bells.times() if t >= ring], timeout=5)[0]
        log(f"the beep came {beep - ring:.3f} s after the ring with the sound server stopped")
        assert beep - ring <= 2.0, f"the beep came {beep - ring:.3f} s after the ring, over 2 s"
        brisvane.require_running()
        brisvane.stop()
    finally:
        os.kill(sound_server.proc.pid, signal.SIGCONT)
    with open(brisvane.log, encoding="utf-8", errors="replace") as f:
        output = f.read()
    assert output.count(REASON) == 1, f"expected one line saying why the beep sounded:\n{output}"
