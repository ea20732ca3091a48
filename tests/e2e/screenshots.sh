#!/usr/bin/env bash
# Screenshots of the main window and the alert window at known states, kept
# in the artifact folder and checked at a few places for the colours a user
# must see: black backgrounds, the blue-on-white clock, the red-on-white
# alarm display, white captions and figures, the red "Wake At:", and the
# picture buttons' red letters with their dark blue shadow on black.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

# Colour tests for e2e_expect_colour, on r, g, b from 0 to 255.
black='r == 0 && g == 0 && b == 0'
white='r == 255 && g == 255 && b == 255'
blue='b >= 200 && r <= 60 && g <= 60'
red='r >= 200 && g <= 60 && b <= 60'
dark_blue='b >= 60 && b <= 180 && r <= 40 && g <= 40'

# expect_picture_button SHOT X Y W H WORD: a picture button at screen X,Y.
expect_picture_button() {
    e2e_expect_colour "$1" "$2" "$3" "$4" "$5" "$red" 20 "the red letters of \"$6\""
    e2e_expect_colour "$1" "$2" "$3" "$4" "$5" "$dark_blue" 5 "the dark blue shadow of \"$6\""
    e2e_expect_colour "$1" "$2" "$3" "$4" "$5" "$black" $(($4 * $5 / 3)) "the black ground of \"$6\""
}

# check_main_window SHOT ALARM_SHOWN: the main window as the screenshot has it.
check_main_window() {
    local shot=$1 alarm_shown=$2
    local x=$E2E_MAIN_X y=$((E2E_MAIN_Y + E2E_MENU_BAR))
    local spot dx dy
    for spot in "4 4" "180 110" "360 220" "20 200"; do
        read -r dx dy <<<"$spot"
        e2e_expect_pixel "$shot" $((x + dx)) $((y + dy)) 0,0,0 "the main window's black background"
    done
    # The clock display: blue figures on white inside its border, which is
    # drawn in the figures' colour and so left out of the count.
    e2e_expect_pixel "$shot" $((x + 50)) $((y + 58)) 255,255,255 "the clock display's white ground"
    e2e_expect_colour "$shot" $((x + 50)) $((y + 58)) 117 21 "$blue" 20 "the clock display's blue figures"
    # The alarm display: white, with red figures once an alarm is set.
    e2e_expect_pixel "$shot" $((x + 50)) $((y + 130)) 255,255,255 "the alarm display's white ground"
    local alarm_red
    alarm_red=$(e2e_count_colour "$shot" $((x + 50)) $((y + 130)) 117 21 "$red")
    if [ "$alarm_shown" = yes ]; then
        ((alarm_red >= 20)) || e2e_fail "the alarm display's red figures: only $alarm_red red pixels in $shot"
    else
        ((alarm_red == 0)) || e2e_fail "the alarm display should be empty, but has $alarm_red red pixels in $shot"
    fi
    e2e_expect_colour "$shot" $((x + 48)) $((y + 24)) 81 17 "$white" 10 "the white caption \"Current Time\""
    expect_picture_button "$shot" $((x + 40)) $((y + 176)) 57 28 Exit
    expect_picture_button "$shot" $((x + 192)) $((y + 176)) 122 30 "Set Alarm"
}

# check_alert_window SHOT: the maximized alert window, its client area at
# E2E_X,E2E_Y.
check_alert_window() {
    local shot=$1 x=$E2E_X y=$E2E_Y
    local spot dx dy
    for spot in "4 4" "900 200" "40 600" "$((E2E_W - 5)) $((E2E_H - 5))"; do
        read -r dx dy <<<"$spot"
        e2e_expect_pixel "$shot" $((x + dx)) $((y + dy)) 0,0,0 "the alert window's black background"
    done
    e2e_expect_colour "$shot" $((x + 96)) $((y + 88)) 585 161 "$white" 200 "the white figures of the time above"
    e2e_expect_colour "$shot" $((x + 96)) $((y + 352)) 585 130 "$white" 200 "the white text below"
    e2e_expect_colour "$shot" $((x + 192)) $((y + 280)) 409 57 "$red" 100 "the red words \"Wake At:\""
    expect_picture_button "$shot" $((x + 360)) $((y + 488)) 72 29 Back
}

# save_window SHOT NAME X Y W H: keeps the window's part of the screen.
save_window() {
    convert "$1" -crop "${5}x${6}+${3}+${4}" +repage "$E2E_ARTIFACTS/$2.png"
    e2e_log "screenshot: $E2E_ARTIFACTS/$2.png"
}

# A player to start, so the ring is not followed by a report that none could be.
e2e_make_recorder "$E2E_TMP/player" recorder "$E2E_ARTIFACTS/recorder.log"
e2e_write_setting mp3dir.txt "$E2E_TMP/player/"
e2e_write_setting mp3file.txt recorder

e2e_fake_clock_set "2026-12-22 06:20:00"
e2e_fake_clock_env
e2e_start_program "${E2E_FAKE_ENV[@]}"
e2e_wait_main_window
main_w=$E2E_W main_h=$E2E_H

# 1. The main window after the first tick, no alarm set.
e2e_wait_accessible 'label "Current Time" = "06:20:0' "the clock to show 06:20"
shot=$E2E_TMP/screen.png
e2e_screenshot "$shot"
save_window "$shot" main-window "$E2E_MAIN_X" "$E2E_MAIN_Y" "$main_w" "$main_h"
check_main_window "$shot" no

# 2. The alert window just after "Set Alarm" for 6:30.
e2e_set_alarm "6:30"
e2e_wait_window alert '^Full Screen Alert $' "the alert window"
e2e_wait_accessible_matching '^ *label "06:20:[0-9]{2}" \[showing\] @[0-9]+,[0-9]+ 585x161$' "the alert window's time above"
e2e_wait_accessible 'label "06:30:00" [showing]' "the alarm time below"
e2e_geometry "$alert"
e2e_screenshot "$shot"
save_window "$shot" alert-window "$E2E_X" "$E2E_Y" "$E2E_W" "$E2E_H"
check_alert_window "$shot"

# 3. The alert window when the alarm rings.
e2e_fake_clock_set "2026-12-22 06:29:59"
e2e_wait_accessible 'label "WAKE UP !!!" [showing]' "the alarm to ring"
e2e_screenshot "$shot"
save_window "$shot" alert-window-ringing "$E2E_X" "$E2E_Y" "$E2E_W" "$E2E_H"
check_alert_window "$shot"

# 4. Back on the main window, the alarm display showing the alarm time.
e2e_click "$alert" "${E2E_BACK_AT[@]}"
e2e_wait_window_gone '^Full Screen Alert $' "the alert window after Back"
e2e_screenshot "$shot"
save_window "$shot" main-window-armed "$E2E_MAIN_X" "$E2E_MAIN_Y" "$main_w" "$main_h"
check_main_window "$shot" yes
e2e_pass
