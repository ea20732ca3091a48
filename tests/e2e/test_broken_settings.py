# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Broken settings files: binary bytes, a 5 MB file without a line end (longer
than any value, so it reads as empty) and a directory in a file's place. The
program starts without a word and rings as usual. The player starts whenever
its own two settings are sound, from a folder whose name is no UTF-8 too;
when they are not, the ring is followed by a report saying no player could
be started, and the program goes on."""

import os

from harness import MESSAGE_TITLE, log, wait_for

# Every byte but CR, with LF among them and NUL last.
BINARY_BYTES = bytes(range(1, 13)) + bytes(range(14, 256)) + b"\0"
FIVE_MEGABYTES = b"x" * (5 * 1024 * 1024)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def test_broken_settings(brisvane, accessible, desktop, clock, recorder, sandbox, artifacts):
    player_dir = os.path.join(os.fsencode(sandbox.tmp), b"pl\xe4yer")  # Latin-1, which UTF-8 cannot decode
    launches = os.path.join(artifacts, "recorder.log")
    recorder.make(player_dir, b"recorder", launches)
    settings = sandbox.settings

    def start_and_ring(what, report=False):
        """One start with the settings as they are: the program must come up,
        show no message, and ring an alarm set for 6:30 shortly before, once
        the faked clock has jumped to just before 6:30. With report, a
        message may follow the ring."""
        log(f"start with {what}")
        brisvane.arm_before_six_thirty()
        accessible.wait('label "WAKE UP !!!"', f"the alarm to ring ({what})")
        assert report or desktop.find_window(MESSAGE_TITLE) is None, f"a message box appeared ({what})"
        brisvane.require_running()

    os.makedirs(settings)
    write(os.path.join(settings, "mp3song.txt"), BINARY_BYTES)
    write(os.path.join(settings, "mp3loc.txt"), FIVE_MEGABYTES)
    sandbox.write_setting("mp3dir.txt", player_dir + b"/")
    sandbox.write_setting("mp3file.txt", "recorder")
    start_and_ring("a binary song file and a 5 MB player location")
    wait_for("the player to start although the song file holds binary bytes",
             lambda: recorder.launches(launches) >= 1)
    noted = open(launches, "rb").read()
    assert b"\nargc 1\n" in noted, f"the song did not reach the player as one argument: {noted[:80]!r}"
    cwd = noted.split(b"\ncwd ", 1)[1].split(b"\n", 1)[0]
    assert cwd == os.path.realpath(player_dir), f"the player started in {cwd!r}, expected {player_dir!r}"
    brisvane.exit_program()

    for name in os.listdir(settings):
        os.remove(os.path.join(settings, name))
    os.mkdir(os.path.join(settings, "mp3song.txt"))
    os.mkdir(os.path.join(settings, "mp3dir.txt"))
    write(os.path.join(settings, "mp3loc.txt"), BINARY_BYTES)
    write(os.path.join(settings, "mp3file.txt"), FIVE_MEGABYTES)
    start_and_ring("directories for the song and player folder files and a 5 MB player file name", report=True)
    report = brisvane.wait_window(MESSAGE_TITLE, "the report that no player could be started")
    accessible.wait('label "The alarm rang, but no MP3 player is set', "the report's text")
    desktop.activate(report)
    desktop.key("Return")
    desktop.wait_window_gone(MESSAGE_TITLE, "the report after Enter")
    # Ticks go on after the ring, and nothing was launched from the broken values.
    clock.set("2026-12-22 12:30:00")
    accessible.wait('label "12:30:0', "the clock to go on after the ring")
    assert recorder.launches(launches) == 1, "a player was started from broken player settings"
