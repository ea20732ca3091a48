# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A full morning: with a saved player (the recorder) and song, the user types
6:30, keeps AM and clicks "Set Alarm" shortly before 6:30. The alert window
opens; at 6:30:01 the player starts once, with the song as its one argument
and its own folder as working directory; no second launch follows in the
next minute."""

import os
import re

from harness import ALERT_TITLE, SCREEN_WIDTH, fail, log, wait_for


def test_full_morning(brisvane, accessible, clock, recorder, sandbox, artifacts):
    player_dir = os.path.join(sandbox.tmp, "my player")
    song = os.path.join(sandbox.tmp, "My Music", "wake up song.mp3")
    # In the run's own folder, which no other run of the scenario shares.
    launches = os.path.join(sandbox.tmp, "recorder.log")
    recorder.save_with_song(player_dir, song, launches)

    # The evening before is only a few real seconds long: the alarm is set at
    # 6:29:30 by the faked clock, which then jumps to 6:29:58.
    clock.set("2026-12-22 06:29:30")
    brisvane.start(faked=True)
    brisvane.wait_main_window()

    # The entry box has the focus from the start; AM is selected.
    brisvane.set_alarm("6:30")
    armed_at = clock.now()
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    log(f"alarm set at {armed_at} (faked clock)")

    # The alert window opens maximized: the clock above, the alarm time below.
    accessible.wait('"Full Screen Alert " [', "the alert window in the accessibility tree")
    alert_tree = accessible.subtree('"Full Screen Alert " [')
    for text in ('label "Wake At:"', 'label "06:30:00"', 'push button "Back"'):
        assert text in alert_tree, f"the alert window lacks {text}:\n{alert_tree}"
    if not re.search(r'^ *text "Alarm Set" = "06:30:00" \[showing\] @[0-9]+,[0-9]+ 121x25$',
                     accessible.subtree('"Brisvane " ['), re.MULTILINE):
        fail("the main window's alarm display does not show 06:30:00")
    state = alert.state()
    assert {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= state, \
        f"the alert window is not maximized: {state}"
    _, _, width, _ = alert.geometry()
    left, right, _, _ = alert.frame_extents()
    assert width + left + right == SCREEN_WIDTH, (
        f"the maximized alert window is {width} px wide with a frame of {left}+{right} px "
        f"on a {SCREEN_WIDTH} px screen")

    clock.set("2026-12-22 06:29:58")
    wait_for("the player to start at 6:30:01 by the faked clock", lambda: recorder.launches(launches) >= 1)
    expected = (f"launch\nargc 1\narg {song}\ncwd {os.path.realpath(player_dir)}\ntime 06:30:01\nend\n")
    noted = open(launches).read()
    assert noted == expected, f"the player was started wrongly; the recorder noted:\n{noted}\nexpected:\n{expected}"

    accessible.wait('label "WAKE UP !!!"', "the alert window to say WAKE UP !!!")

    # The next minute of the faked clock, in steps of 5 s, each seen by the
    # program: a step is taken once the clock display shows the last one.
    clock_display = accessible.text_of('text "Current Time"')
    for _ in range(12):
        clock.advance(5)
        step = clock.now()
        wait_for(f"the clock display to reach {step}", lambda: clock_display() >= step)
    log(f"faked clock now {clock.now()}")
    count = recorder.launches(launches)
    assert count == 1, f"the player was started {count} times; the recorder noted:\n{open(launches).read()}"
