# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The song locator as orca speaks it to a user working by keyboard alone
(orca 43.1, as test_orca.py): Down in the directory list speaks the folder
it moves to, Return on it is spoken as the folder opened, the first Down in
the file list speaks the first file, and Space on it the file chosen."""

import os

from harness import log
from test_orca import start_screen_reader

LOCATOR_TITLE = "^MP3 Song Locator$"


def test_orca_locators(brisvane, desktop, session_bus, sound_server, sandbox, artifacts, processes):
    # The lists start at the program's working directory, which holds only
    # the prepared folder.
    music = os.path.join(sandbox.work, "Music Box")
    os.makedirs(music)
    for name in ("alpha song.mp3", "beta song.mp3"):
        with open(os.path.join(music, name), "wb") as f:
            f.write(b"ID3")

    work = os.path.basename(os.path.realpath(sandbox.work))

    transcript = start_screen_reader(sandbox, artifacts, processes)

    brisvane.start()
    main = brisvane.wait_main_window()
    desktop.activate(main)
    transcript.wait(r"^Enter Alarm Time text\.$", "the entry box, which has the focus")
    desktop.key("alt+p")
    transcript.wait(r"Set MP3 Player", "the Preferences menu")
    desktop.key("Down")
    transcript.wait(r"Set Wake-up Song", "the song locator's menu item")
    desktop.key("Return")
    brisvane.wait_window(LOCATOR_TITLE, "the song locator")

    # The drive list has the focus, and is spoken with the drive it shows.
    transcript.wait(r"^Drive combo box\.$", "the drive list")
    transcript.wait(r"^/$", "the drive it shows")
    desktop.key("Tab")
    transcript.wait(r"^Directory tree\.?$", "the directory list")
    transcript.wait(rf"^{work} expanded\.$", "the directory the list stands on")
    desktop.key("Down")
    transcript.wait(r"^Music Box\b", "the prepared folder after Down")
    desktop.key("Return")
    transcript.wait(r"Opened Music Box", "the folder opened by Return")

    desktop.key("Tab")
    transcript.wait(r"^File\.$", "the file list")
    transcript.wait(r"^List with 2 items\.$", "the file list's size")
    desktop.key("Down")
    transcript.wait(r"^alpha song\.mp3\b", "the first file after the first Down")
    desktop.key("space")
    transcript.wait(r"Chose alpha song\.mp3", "the file chosen by Space")
    log("transcript:\n" + "\n".join(transcript.lines()))

    # The locator stands over the main window's "Exit".
    desktop.activate(main)
    brisvane.exit_program()
