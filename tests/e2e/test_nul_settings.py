# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A NUL byte in a hand-edited settings file names no file. A player file
"rec<NUL>order" starts nothing, not even the "rec" that its first bytes name
and that stands in the player's folder: the ring is followed by a report
saying why. A song holding a NUL starts the player without a song, and the
ring is followed by a report saying so."""

import os

from harness import MESSAGE_TITLE, log, wait_for


def test_nul_settings(brisvane, accessible, desktop, clock, recorder, sandbox, artifacts):
    player_dir = os.path.join(os.fsencode(sandbox.tmp), b"player")
    launches = os.path.join(artifacts, "recorder.log")
    # What a name cut at its NUL would find.
    recorder.make(player_dir, b"rec", launches)
    os.makedirs(sandbox.settings)

    def ring_and_report(what, *report_texts):
        """Starts with the settings as they are, rings 6:30 and waits for
        the report after the ring that holds these texts; Enter closes it."""
        log(f"start with {what}")
        brisvane.arm_before_six_thirty()
        accessible.wait('label "WAKE UP !!!"', f"the alarm to ring ({what})")
        report = brisvane.wait_window(MESSAGE_TITLE, f"the report after the ring ({what})")
        for text in report_texts:
            accessible.wait(text, f"the report's text ({what})")
        desktop.activate(report)
        desktop.key("Return")
        desktop.wait_window_gone(MESSAGE_TITLE, f"the report after Enter ({what})")
        brisvane.require_running()

    sandbox.write_setting("mp3song.txt", "/music/wake.mp3")
    sandbox.write_setting("mp3loc.txt", player_dir + b"/rec\0order")
    sandbox.write_setting("mp3dir.txt", player_dir + b"/")
    sandbox.write_setting("mp3file.txt", b"rec\0order")
    ring_and_report("a NUL in the player's name", "could not be started from the folder",
                    "the saved player name holds a NUL byte")
    # Ticks go on after the ring, and nothing was started.
    clock.set("2026-12-22 12:30:00")
    accessible.wait('label "12:30:0', "the clock to go on after the ring")
    assert recorder.launches(launches) == 0, "a program was started from a name cut at its NUL"
    brisvane.exit_program()

    sandbox.write_setting("mp3song.txt", b"/music/wa\0ke.mp3")
    sandbox.write_setting("mp3loc.txt", player_dir + b"/rec")
    sandbox.write_setting("mp3file.txt", "rec")
    ring_and_report("a NUL in the song's name", "was started, but without the song",
                    "the saved song name holds a NUL byte")
    wait_for("the player to start without the song", lambda: recorder.launches(launches) >= 1)
    noted = open(launches, "rb").read()
    assert b"\nargc 0\n" in noted, f"the player did not start without an argument: {noted[:80]!r}"
    brisvane.exit_program()
