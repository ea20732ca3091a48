# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Armed the evening before: at 22:00 by the faked clock the user types 6:30,
keeps AM and clicks "Set Alarm". Nothing rings that evening; the clock then
jumps to 6:29:55 the next morning and the player starts once, at 6:30:01."""

import os

from harness import ALERT_TITLE, log, wait_for


def test_evening_alarm(brisvane, accessible, clock, recorder, sandbox, artifacts):
    launches = os.path.join(artifacts, "recorder.log")
    recorder.save_with_song(os.path.join(sandbox.tmp, "player"),
                            os.path.join(sandbox.tmp, "music", "morning.mp3"), launches)

    clock.set("2026-12-22 22:00:00")
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    brisvane.set_alarm("6:30")
    brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    log(f"alarm set at {clock.now()} (faked clock)")

    # A few evening seconds go by on the clock display without a ring.
    accessible.wait_matching(r'^ *label "22:00:(0[4-9]|[1-5][0-9])"', "the evening clock to pass 22:00:03")
    assert recorder.launches(launches) == 0, "the alarm rang in the evening it was set; the recorder noted:\n" \
        + open(launches).read()
    assert 'label "WAKE UP !!!"' not in accessible.read(), "the alert window says WAKE UP !!! in the evening"

    clock.set("2026-12-23 06:29:55")
    wait_for("the player to start at 6:30:01 the next morning", lambda: recorder.launches(launches) >= 1)
    noted = open(launches).read()
    assert "time 06:30:01\n" in noted, f"the player did not start at 06:30:01; the recorder noted:\n{noted}"
    accessible.wait('label "WAKE UP !!!"', "the alert window to say WAKE UP !!!")

    # The morning goes on; no second launch follows.
    accessible.wait_matching(r'^ *label "06:30:0[4-9]"', "the morning clock to pass 06:30:03")
    count = recorder.launches(launches)
    assert count == 1, f"the player was started {count} times; the recorder noted:\n{open(launches).read()}"
    brisvane.exit_program()
