# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A ring with no player goes on sounding until it is answered: with a sound
server of the scenario's own and no player saved, the alarm 6:30 rings at
6:30:01 by the faked clock, the theme's "alarm-clock-elapsed" plays as an
alarm's sound, and when it has ended it starts again. "Back" on the alert
window ends the sound at once, and nothing starts it again."""

import os

from harness import ALERT_TITLE, BACK_AT, MESSAGE_TITLE, log, wait_for

THEME_SOUND = "/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga"


def new_streams(events):
    with open(events, encoding="utf-8", errors="replace") as f:
        return f.read().count("Event 'new' on sink-input")


def test_alarm_sound_repeats(brisvane, desktop, sound_server, processes, artifacts):
    assert os.path.isfile(THEME_SOUND), "the sound theme is missing (package sound-theme-freedesktop)"
    # Every stream the server opens and closes, to count the plays.
    events = os.path.join(artifacts, "sound-events.log")
    watcher = processes.start(["pactl", "subscribe"], log_path=events)

    brisvane.arm_before_six_thirty()

    def streams():
        brisvane.require_running()
        return [line for line in sound_server.pactl("list", "short", "sink-inputs").splitlines() if line]

    wait_for("the alarm sound to play", streams)
    listed = sound_server.pactl("list", "sink-inputs")
    assert 'media.role = "alarm"' in listed, f"the ring is no alarm's sound:\n{listed}"
    # The theme's sound lasts 6 s; the second play follows its end.
    wait_for("the sound to start again once it has ended",
             lambda: brisvane.require_running() and new_streams(events) >= 2, timeout=20)

    # The report that no song was played goes first; the sound goes on.
    report = brisvane.wait_window(MESSAGE_TITLE, "the report that no player is set")
    desktop.activate(report)
    desktop.key("Return")
    desktop.wait_window_gone(MESSAGE_TITLE, "the report after Enter")
    assert streams() or new_streams(events) >= 3, "the sound ended with the report"
    # The alert as the ring shows it, maximized.
    desktop.click(desktop.find_window(ALERT_TITLE), *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    wait_for("the sound to end with Back", lambda: not streams(), timeout=2)
    plays = new_streams(events)
    log(f"the sound had started {plays} times when Back ended it")

    brisvane.exit_program()
    processes.stop(watcher)
    assert new_streams(events) == plays, f"the sound started again after Back:\n{open(events).read()}"
