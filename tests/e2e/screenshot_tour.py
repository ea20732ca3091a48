# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The tour scripts/screenshots.sh takes: PNG screenshots of what a user sees,
saved in the folder given by --shots: the main window with a typed time, the
alert window after "Set Alarm", the alert window ringing, the player and song
locators opened from the Preferences menu, and the credits window. Not one
of the ctest scenarios; it runs on their fixtures. E2E_SCALE runs the program
that many times larger (QT_SCALE_FACTOR), as on a HiDPI screen."""

import os

import pytest

from harness import ALERT_TITLE, BACK_AT, SET_ALARM_AT, make_executable, wait_for


@pytest.fixture
def shots(request):
    folder = request.config.getoption("--shots")
    if not folder:
        pytest.fail("--shots FOLDER is missing")
    os.makedirs(folder, exist_ok=True)
    return os.path.realpath(folder)


def test_screenshot_tour(brisvane, accessible, desktop, clock, sandbox, shots):
    def shoot(window, name):
        """The window's client area as name in the output folder."""
        x, y, w, h = window.geometry()
        path = os.path.join(shots, name)
        desktop.screenshot().crop((x, y, x + w, y + h)).save(path)
        print(path)

    # The program starts in a folder of songs with a player, so the
    # locators' lists show files, and the song and player saved by an earlier
    # run fill the locators' location fields; the ring starts that player,
    # which ends at once.
    music = os.path.join(sandbox.work, "My Music")
    os.makedirs(os.path.join(music, "Old Songs"))
    for name in ("Morning Birds.mp3", "WAKE UP.MP3", "notes.txt"):
        open(os.path.join(music, name), "wb").close()
    make_executable(os.path.join(music, "mp3player"), "#!/bin/sh\n")
    sandbox.write_setting("mp3song.txt", os.path.join(music, "WAKE UP.MP3"))
    sandbox.write_setting("mp3loc.txt", os.path.join(music, "mp3player"))
    sandbox.write_setting("mp3dir.txt", music + "/")
    sandbox.write_setting("mp3file.txt", "mp3player")
    brisvane.cwd = music

    # A morning hour by the faked clock, so that 7:00 AM lies ahead; a US
    # English time format shows "6:41:00 AM".
    scale = int(os.environ.get("E2E_SCALE", "1"))
    brisvane.scale = scale
    clock.set("2026-12-22 06:41:00")
    brisvane.start(faked=True, LC_ALL="", LC_TIME="en_US.UTF-8", QT_SCALE_FACTOR=str(scale))
    main = brisvane.wait_main_window()

    def menu_item(key, item, downs):
        """The Preferences or Credits menu by its access key, then the item
        downs arrow keys below the first (separators are skipped)."""
        desktop.activate(main)
        desktop.key(f"alt+{key}")
        accessible.wait(f'menu item "{item}" [showing', f'the menu holding "{item}"')
        desktop.key(*["Down"] * downs, "Return")

    def at(x, y):
        """A place in pixels of an unscaled window, in pixels of this one."""
        return x * scale, y * scale

    def close_locator(locator, title):
        desktop.click(locator, *at(88 + 36, 304 + 14))  # "Back", 72 x 29 at 88,304
        desktop.wait_window_gone(title, "the locator after Back")

    accessible.wait_matching(r'^ *text "Current Time" = "6:4[0-9]:[0-9]{2} AM" \[showing\]',
                             "the clock after the first tick")
    desktop.activate(main)
    desktop.type("7:00")
    accessible.wait('= "7:00" [showing,focused]', "the typed time in the entry box")
    shoot(main, "main.png")

    brisvane.click_main(*at(*SET_ALARM_AT))
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window")
    wait_for("the alert window to be maximized", lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in alert.state())
    accessible.wait('label "7:00:00 AM" [showing]', "the alarm time on the alert window")
    shoot(alert, "alert.png")

    # The faked clock jumps to just before the alarm: the tick after 7:00:00 rings.
    clock.set("2026-12-22 06:59:59")
    accessible.wait('label "WAKE UP !!!" [showing]', "the alarm to ring")
    shoot(alert, "alert-ringing.png")

    desktop.click(alert, *at(*BACK_AT))
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    main = brisvane.wait_main_window()

    # The player locator, then the song locator, each at its first showing
    # with the saved value in its location field.
    menu_item("p", "Set MP3 Player...", 0)
    player = brisvane.wait_window("^MP3 Player Locator$", "the player locator")
    accessible.wait(f'label "{music}/mp3player" [showing]', "the saved player in the location field")
    accessible.wait('list item "mp3player" [showing', "the player in the file list")
    shoot(player, "player-locator.png")
    close_locator(player, "^MP3 Player Locator$")

    menu_item("p", "Set Wake-up Song...", 1)
    song = brisvane.wait_window("^MP3 Song Locator$", "the song locator")
    accessible.wait(f'label "{music}/WAKE UP.MP3" [showing]', "the saved song in the location field")
    accessible.wait('list item "Morning Birds.mp3" [showing', "the songs in the file list")
    shoot(song, "song-locator.png")
    close_locator(song, "^MP3 Song Locator$")

    menu_item("c", "Credtis...", 0)
    credits = brisvane.wait_window("^Brisvane Credits$", "the credits window")
    accessible.wait('label "For Updates And Help Goto:" [showing', "the credits window's texts")
    shoot(credits, "credits.png")
