#!/usr/bin/env bash
# Starts the real program as the end-to-end tests do (tests/e2e/harness.sh:
# its own Xvfb display with the openbox window manager, a faked clock, waits
# on what the program shows instead of sleeps) and saves PNG screenshots of
# what a user sees: the main window with a typed time, the alert window after
# "Set Alarm", the alert window ringing, the player and song locators opened
# from the Preferences menu, and the credits window.
#   bash scripts/screenshots.sh [--scale N] [folder]   (default: build/screenshots)
# --scale 2 runs the program as on a HiDPI screen (QT_SCALE_FACTOR=2) on a
# screen twice as large, so every window is twice its size in pixels.
# Build first (bash scripts/run.sh or bash scripts/test.sh); BRISVANE_PROGRAM
# names another binary. The run's own output and, when it fails, its last
# screenshot are kept in build/screenshots-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${E2E_PACKAGES[@]}"

scale=1
if [ "${1:-}" = --scale ]; then
  scale=${2:-}
  shift 2 || true
fi
case $scale in
  1 | 2 | 3) ;;
  *) echo "usage: $0 [--scale 1|2|3] [folder]" >&2; exit 2 ;;
esac
out=${1:-${BUILD_DIR:-build}/screenshots}
program=${BRISVANE_PROGRAM:-${BUILD_DIR:-build}/app/brisvane}
if [ ! -x "$program" ]; then
  echo "No program at $program: build it first (bash scripts/run.sh)." >&2
  exit 1
fi
mkdir -p "$out"
out=$(realpath "$out")

# shellcheck source=../tests/e2e/harness.sh
E2E_SCREEN_WIDTH=$((1280 * scale)) E2E_SCREEN_HEIGHT=$((1024 * scale))
source tests/e2e/harness.sh
e2e_begin "$program" "${BUILD_DIR:-build}/screenshots-run"
e2e_start_accessibility

# shoot WINDOW NAME: the window's client area as NAME in the output folder.
shoot() {
  timeout 10 import -window "$1" "png:$out/$2" || e2e_fail "could not take the screenshot $out/$2"
  echo "$out/$2"
}

# The program starts in a folder of songs with a player, so the locators'
# lists show files, and the song and player saved by an earlier run fill the
# locators' location fields; the ring starts that player, which ends at once.
music="$E2E_WORK/My Music"
mkdir -p "$music/Old Songs"
touch "$music/Morning Birds.mp3" "$music/WAKE UP.MP3" "$music/notes.txt"
printf '#!/bin/sh\n' >"$music/mp3player" && chmod +x "$music/mp3player"
e2e_write_setting mp3song.txt "$music/WAKE UP.MP3"
e2e_write_setting mp3loc.txt "$music/mp3player"
e2e_write_setting mp3dir.txt "$music/"
e2e_write_setting mp3file.txt mp3player
E2E_WORK=$music

# A morning hour by the faked clock, so that 7:00 AM lies ahead; a US English
# time format shows "6:41:00 AM".
e2e_fake_clock_set "2026-12-22 06:41:00"
e2e_fake_clock_env
e2e_start_program "${E2E_FAKE_ENV[@]}" LC_ALL= LC_TIME=en_US.UTF-8 QT_SCALE_FACTOR="$scale"
# The harness's places are in pixels of an unscaled window: at X Y gives such
# a place in pixels of this one, and the menu bar is what lies above the
# scaled client area.
at() { echo $(($1 * scale)) $(($2 * scale)); }
main_window() {
  e2e_wait_main_window
  E2E_MENU_BAR=$((E2E_H - 225 * scale))
}
main_window

# The Preferences or Credits menu by its access key, then the item DOWNS
# arrow keys below the first (separators are skipped).
menu_item() {
  local key=$1 item=$2 downs=$3
  e2e_activate "$E2E_MAIN"
  e2e_key "alt+$key"
  e2e_wait_accessible "menu item \"$item\" [showing" "the menu holding \"$item\""
  for _ in $(seq "$downs"); do e2e_key Down; done
  e2e_key Return
}

e2e_wait_accessible_matching '^ *label "Current Time" = "6:4[0-9]:[0-9]{2} AM" \[showing\]' "the clock after the first tick"
e2e_activate "$E2E_MAIN"
e2e_type "7:00"
e2e_wait_accessible '= "7:00" [showing,focused]' "the typed time in the entry box"
shoot "$E2E_MAIN" main.png

# shellcheck disable=SC2046  # two numbers
e2e_click_main $(at "${E2E_SET_ALARM_AT[@]}")
e2e_wait_window alert '^Full Screen Alert $' "the alert window"
alert_maximized() { [[ "$(e2e_window_state "$alert")" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]; }
e2e_wait_for "the alert window to be maximized" alert_maximized
e2e_wait_accessible 'label "7:00:00 AM" [showing]' "the alarm time on the alert window"
shoot "$alert" alert.png

# The faked clock jumps to just before the alarm: the tick after 7:00:00 rings.
e2e_fake_clock_set "2026-12-22 06:59:59"
e2e_wait_accessible 'label "WAKE UP !!!" [showing]' "the alarm to ring"
shoot "$alert" alert-ringing.png

# The player locator, then the song locator ("Back" at 88,304; 72 x 29), each
# at its first showing with the saved value in its location field.
# shellcheck disable=SC2046
e2e_click "$alert" $(at "${E2E_BACK_AT[@]}")
e2e_wait_window_gone '^Full Screen Alert $' "the alert window after Back"
main_window

menu_item p "Set MP3 Player..." 0
e2e_wait_window player '^MP3 Player Locator$' "the player locator"
e2e_wait_accessible "label \"$music/mp3player\" [showing]" "the saved player in the location field"
e2e_wait_accessible 'list item "mp3player" [showing' "the player in the file list"
shoot "$player" player-locator.png
# shellcheck disable=SC2046
e2e_click "$player" $(at $((88 + 36)) $((304 + 14)))
e2e_wait_window_gone '^MP3 Player Locator$' "the player locator after Back"

menu_item p "Set Wake-up Song..." 1
e2e_wait_window song '^MP3 Song Locator$' "the song locator"
e2e_wait_accessible "label \"$music/WAKE UP.MP3\" [showing]" "the saved song in the location field"
e2e_wait_accessible 'list item "Morning Birds.mp3" [showing' "the songs in the file list"
shoot "$song" song-locator.png
# shellcheck disable=SC2046
e2e_click "$song" $(at $((88 + 36)) $((304 + 14)))
e2e_wait_window_gone '^MP3 Song Locator$' "the song locator after Back"

menu_item c "Credtis..." 0
e2e_wait_window credits '^Brisvane Credits$' "the credits window"
e2e_wait_accessible 'label "For Updates And Help Goto:" [showing' "the credits window's texts"
shoot "$credits" credits.png
e2e_pass
