# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Screenshots of the main window and the alert window at known states, kept
in the artifact folder and checked at a few places for the colours a user
must see: black backgrounds, the blue-on-white clock, the red-on-white alarm
display, white captions and figures, the red "Wake At:", and the picture
buttons' red letters with their dark blue shadow on black."""

import os

from harness import ALERT_TITLE, BACK_AT, count_colour, expect_colour, expect_pixel, log


def black(r, g, b):
    return r == 0 and g == 0 and b == 0


def white(r, g, b):
    return r == 255 and g == 255 and b == 255


def blue(r, g, b):
    return b >= 200 and r <= 60 and g <= 60


def red(r, g, b):
    return r >= 200 and g <= 60 and b <= 60


def dark_blue(r, g, b):
    return 60 <= b <= 180 and r <= 40 and g <= 40


def expect_picture_button(shot, x, y, w, h, word):
    expect_colour(shot, x, y, w, h, red, 20, f'the red letters of "{word}"')
    expect_colour(shot, x, y, w, h, dark_blue, 5, f'the dark blue shadow of "{word}"')
    expect_colour(shot, x, y, w, h, black, w * h // 3, f'the black ground of "{word}"')


def check_main_window(shot, x, y, alarm_shown):
    """The main window as the screenshot has it, its client area at x,y."""
    for dx, dy in ((4, 4), (180, 110), (360, 220), (20, 200)):
        expect_pixel(shot, x + dx, y + dy, (0, 0, 0), "the main window's black background")
    # The clock display: blue figures on white inside its border, which is
    # drawn in the figures' colour and so left out of the count.
    expect_pixel(shot, x + 50, y + 58, (255, 255, 255), "the clock display's white ground")
    expect_colour(shot, x + 50, y + 58, 117, 21, blue, 20, "the clock display's blue figures")
    # The alarm display: white, with red figures once an alarm is set.
    expect_pixel(shot, x + 50, y + 130, (255, 255, 255), "the alarm display's white ground")
    alarm_red = count_colour(shot, x + 50, y + 130, 117, 21, red)
    if alarm_shown:
        assert alarm_red >= 20, f"the alarm display's red figures: only {alarm_red} red pixels"
    else:
        assert alarm_red == 0, f"the alarm display should be empty, but has {alarm_red} red pixels"
    expect_colour(shot, x + 48, y + 24, 81, 17, white, 10, 'the white caption "Current Time"')
    expect_picture_button(shot, x + 40, y + 176, 57, 28, "Exit")
    expect_picture_button(shot, x + 192, y + 176, 122, 30, "Set Alarm")


def check_alert_window(shot, x, y, w, h):
    """The maximized alert window, its client area at x,y."""
    for dx, dy in ((4, 4), (900, 200), (40, 600), (w - 5, h - 5)):
        expect_pixel(shot, x + dx, y + dy, (0, 0, 0), "the alert window's black background")
    expect_colour(shot, x + 96, y + 88, 585, 161, white, 200, "the white figures of the time above")
    expect_colour(shot, x + 96, y + 352, 585, 130, white, 200, "the white text below")
    expect_colour(shot, x + 192, y + 280, 409, 57, red, 100, 'the red words "Wake At:"')
    expect_picture_button(shot, x + 360, y + 488, 72, 29, "Back")


def save_window(shot, artifacts, name, x, y, w, h):
    """Keeps the window's part of the screen."""
    path = os.path.join(artifacts, f"{name}.png")
    shot.crop((x, y, x + w, y + h)).save(path)
    log(f"screenshot: {path}")


def test_screenshots(brisvane, accessible, desktop, clock, recorder, sandbox, artifacts):
    # A player to start, so the ring is not followed by a report that none could be.
    recorder.make(os.path.join(sandbox.tmp, "player"), "recorder", os.path.join(artifacts, "recorder.log"))
    sandbox.write_setting("mp3dir.txt", os.path.join(sandbox.tmp, "player") + "/")
    sandbox.write_setting("mp3file.txt", "recorder")

    clock.set("2026-12-22 06:20:00")
    brisvane.start(faked=True)
    brisvane.wait_main_window()
    main_x, main_y, main_w, main_h = brisvane.main_x, brisvane.main_y, brisvane.main_w, brisvane.main_h
    client_y = main_y + brisvane.menu_bar

    # 1. The main window after the first tick, no alarm set.
    accessible.wait('text "Current Time" = "06:20:0', "the clock to show 06:20")
    shot = desktop.screenshot()
    save_window(shot, artifacts, "main-window", main_x, main_y, main_w, main_h)
    check_main_window(shot, main_x, client_y, alarm_shown=False)

    # 2. The alert window just after "Set Alarm" for 6:30.
    brisvane.set_alarm("6:30")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window")
    accessible.wait_matching(r'^ *label "06:20:[0-9]{2}" \[showing\] @[0-9]+,[0-9]+ 585x161$',
                             "the alert window's time above")
    accessible.wait('label "06:30:00" [showing]', "the alarm time below")
    x, y, w, h = alert.geometry()
    shot = desktop.screenshot()
    save_window(shot, artifacts, "alert-window", x, y, w, h)
    check_alert_window(shot, x, y, w, h)

    # 3. The alert window when the alarm rings.
    clock.set("2026-12-22 06:29:59")
    accessible.wait('label "WAKE UP !!!" [showing]', "the alarm to ring")
    shot = desktop.screenshot()
    save_window(shot, artifacts, "alert-window-ringing", x, y, w, h)
    check_alert_window(shot, x, y, w, h)

    # 4. Back on the main window, the alarm display showing the alarm time.
    desktop.click(alert, *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    shot = desktop.screenshot()
    save_window(shot, artifacts, "main-window-armed", main_x, main_y, main_w, main_h)
    check_main_window(shot, main_x, client_y, alarm_shown=True)
