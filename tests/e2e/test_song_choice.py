# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Choosing the wake-up song through the song locator with keyboard and mouse,
and a restart: Alt+P opens Preferences, "Set Wake-up Song..." the song
locator; Tab and the arrow keys move into a prepared folder, Enter opens it,
a click picks its .mp3 and "Ok" stores it. mp3song.txt then holds the path
and CR LF, nothing else is written, and the song locator's location field
shows the saved song when it is opened again and after a restart."""

import os

from harness import MAIN_TITLE, log, wait_for

LOCATOR_TITLE = "^MP3 Song Locator$"


def test_song_choice(brisvane, accessible, desktop, sandbox, artifacts):
    # The lists start at the program's working directory, which holds only
    # the prepared folder.
    music = os.path.join(sandbox.work, "Music Box")
    os.makedirs(music)
    for name, data in (("morning song.mp3", b"ID3"), ("cover.jpg", b"JFIF")):
        with open(os.path.join(music, name), "wb") as f:
            f.write(data)
    song = os.path.realpath(os.path.join(music, "morning song.mp3"))

    def location_field(locator, text):
        """The song locator's location field, 225 x 17 at 192,72 of its client area."""
        x, y, _, _ = locator.geometry()
        return f'label "{text}" [showing] @{x + 192},{y + 72} 225x17'

    brisvane.start()
    main = brisvane.wait_main_window()
    desktop.activate(main)
    desktop.key("alt+p")
    accessible.wait('menu item "Set Wake-up Song..." [showing', "the Preferences menu after Alt+P")
    desktop.key("Down", "Return")
    locator = brisvane.wait_window(LOCATOR_TITLE, "the song locator")

    # The drive list has the focus, the drive it shows as its value; Tab
    # moves to the directory list, which stands on the working directory;
    # its first subfolder is the prepared one.
    accessible.wait_matching(r'^ *combo box "Drive" = "[^"]+" \[showing,focused', "the drive list to have the focus")
    desktop.key("Tab")
    accessible.wait_matching(r'^ *(tree|tree table|table) "[^"]*" \[showing,focused',
                             "the directory list to have the focus")
    desktop.key("Down", "Return")
    accessible.wait('list item "morning song.mp3"', "the file list to show the song")
    assert 'list item "cover.jpg"' not in accessible.text, "the file list shows cover.jpg, which is no .mp3"

    accessible.click(desktop, 'list item "morning song.mp3"', "the song in the file list")
    accessible.wait(location_field(locator, song), "the location field to show the clicked song")
    saved = os.path.join(sandbox.settings, "mp3song.txt")
    assert not os.path.exists(saved), "a click on a file wrote the settings before Ok"
    desktop.screenshot(os.path.join(artifacts, "song-locator-chosen.png"))
    log(f"song chosen: {artifacts}/song-locator-chosen.png")

    desktop.click(locator, 272 + 23, 304 + 13)  # "Ok", 46 x 26 at 272,304
    desktop.wait_window_gone(LOCATOR_TITLE, "the song locator after Ok")
    wait_for("mp3song.txt to be written", lambda: os.path.exists(saved))
    with open(saved, "rb") as f:
        assert f.read() == song.encode() + b"\r\n", "the saved song is not the path and CR LF"
    others = [name for name in os.listdir(sandbox.settings) if name != "mp3song.txt"]
    assert not others, f"Ok in the song locator wrote more than mp3song.txt: {others}"

    # Opened again in the same run, with the mouse, the song locator shows
    # the song just saved; "Back" leaves it.
    brisvane.wait_window(MAIN_TITLE, "the main window after Ok")
    accessible.click(desktop, 'menu item "Preferences"', "the Preferences menu title")
    accessible.click(desktop, 'menu item "Set Wake-up Song..."', "the menu item Set Wake-up Song...")
    locator = brisvane.wait_window(LOCATOR_TITLE, "the song locator opened again")
    accessible.wait(location_field(locator, song), "the location field to show the saved song when opened again")
    desktop.click(locator, 88 + 36, 304 + 14)  # "Back", 72 x 29 at 88,304
    desktop.wait_window_gone(LOCATOR_TITLE, "the song locator after Back")

    # A restart: the saved song is in the location field when the song
    # locator is first shown.
    brisvane.wait_window(MAIN_TITLE, "the main window after Back")
    brisvane.exit_program()
    log("restart")
    brisvane.start()
    brisvane.wait_main_window()
    accessible.click(desktop, 'menu item "Preferences"', "the Preferences menu title")
    accessible.click(desktop, 'menu item "Set Wake-up Song..."', "the menu item Set Wake-up Song...")
    locator = brisvane.wait_window(LOCATOR_TITLE, "the song locator after the restart")
    accessible.wait(location_field(locator, song), "the location field to show the saved song after the restart")
    desktop.screenshot(os.path.join(artifacts, "song-locator-restarted.png"))
    log(f"after the restart: {artifacts}/song-locator-restarted.png")
