# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The ring is heard: with a sound server of the scenario's own, the alarm 6:30
rings at 6:30:01 by the faked clock and the sound theme's
"alarm-clock-elapsed" plays once, as Brisvane with its icon, as an alarm's
sound (media.role "alarm"). The recording of
the server's output is silent from before the start up to the ring, and loud
after it."""

import os
import time

from harness import fail, log, wait_for

THEME_SOUND = "/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga"


def test_alarm_sound(brisvane, desktop, recorder, sound_server, processes, sandbox, artifacts):
    if not os.path.isfile(THEME_SOUND):
        fail("the sound theme is missing (package sound-theme-freedesktop)")
    stamps = os.path.join(sandbox.tmp, "stamps")
    recorder.save_stamp(stamps)

    # Every stream the server opens, to count the plays.
    events = os.path.join(artifacts, "sound-events.log")
    watcher = processes.start(["pactl", "subscribe"], log_path=events)

    # Recorded from before the start to after the ring.
    recording = os.path.join(artifacts, "sound.raw")
    recording_started = sound_server.record(recording)

    # Two quiet seconds of the faked clock before the ring at 6:30:01.
    brisvane.arm_before_six_thirty()
    sink_inputs = os.path.join(artifacts, "sink-inputs.txt")

    def playing():
        brisvane.require_running()
        listed = sound_server.pactl("list", "sink-inputs")
        with open(sink_inputs, "w", encoding="utf-8") as f:
            f.write(listed)
        return 'application.name = "Brisvane"' in listed and listed

    listed = wait_for("the alarm sound to play", playing)
    # An alarm's sound, which the desktop's volume and mute for event sounds
    # do not govern.
    for prop in ('application.name = "Brisvane"', 'application.icon_name = "org.example.Brisvane"',
                 'event.id = "alarm-clock-elapsed"', 'media.role = "alarm"'):
        assert prop in listed, f"the playing sound lacks {prop}:\n{listed}"
    wait_for("the player to start with the ring", lambda: os.path.exists(stamps) and os.path.getsize(stamps))

    # Where the ring falls in the recording: the faked clock runs whole
    # seconds ahead of the real one.
    with open(stamps) as f:
        ring = int(f.readline()) / 1e9 - brisvane.clock.offset
    ring_at = ring - recording_started
    log(f"the ring came {ring_at:.3f} s into the recording")
    assert ring_at > 1.0, f"the ring came only {ring_at:.3f} s into the recording"
    # A second of the sound after the ring is in the recording.
    wait_for("a second of sound after the ring to be recorded",
             lambda: os.path.getsize(recording) / 4 / sound_server.RATE >= ring_at + 1.0)
    sound_server.stop_recording()

    before = sound_server.level(recording, 0.2, ring_at - 0.5 - 0.2)
    after = sound_server.level(recording, ring_at, 1.0)
    log(f"sound level (RMS) before the ring {before:.6f}, after it {after:.6f}")
    assert before < 0.001, f"there was sound before the ring: RMS {before}"
    assert after > 0.02, f"no sound after the ring: RMS {after}"

    # The player took the ring over: the sound plays out once and is not
    # started again when it ends.
    wait_for("the alarm sound to end", lambda: 'application.name = "Brisvane"' not in
             sound_server.pactl("list", "sink-inputs"), timeout=20)
    brisvane.exit_program()
    processes.stop(watcher)
    with open(events, encoding="utf-8", errors="replace") as f:
        plays = f.read().count("Event 'new' on sink-input")
    assert plays == 1, f"the sound was started {plays} times:\n{open(events).read()}"
