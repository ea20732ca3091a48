#!/usr/bin/env bash
# Starts the real program under a virtual X server and saves PNG screenshots
# of what a user sees: the main window with a typed time, the alert window
# after "Set Alarm", the alert window ringing, the player and song locators
# opened from the Preferences menu, and the credits window.
#   bash scripts/screenshots.sh [folder]      (default: build/screenshots)
# Build first (bash scripts/run.sh or bash scripts/test.sh); BRISVANE_PROGRAM
# names another binary. There is no window manager on the virtual screen, so
# windows have no frames and the alert shows at its design size, not maximized.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh xvfb xauth xdotool x11-utils imagemagick

out=${1:-${BUILD_DIR:-build}/screenshots}
program=${BRISVANE_PROGRAM:-${BUILD_DIR:-build}/app/brisvane}
if [ ! -x "$program" ]; then
  echo "No program at $program: build it first (bash scripts/run.sh)." >&2
  exit 1
fi
program=$(realpath "$program")
mkdir -p "$out"
out=$(realpath "$out")

# A display number nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
export DISPLAY=":$display"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# The program runs at a local morning hour, whatever the time here, so that
# 7:00 AM lies ahead of its clock and 6:00 AM behind it. Its settings go to
# a scratch folder; a US English time format shows "6:41:12 AM".
# It starts in a folder of songs and a player, so the locators' lists show
# files, and the song and player saved by an earlier run fill the locators'
# location fields.
music="$work/My Music"
mkdir -p "$music/Old Songs" "$work/config/brisvane"
touch "$music/Morning Birds.mp3" "$music/WAKE UP.MP3" "$music/notes.txt"
printf '#!/bin/sh\n' >"$music/mp3player" && chmod +x "$music/mp3player"
printf '%s\r\n' "$music/WAKE UP.MP3" >"$work/config/brisvane/mp3song.txt"
printf '%s\r\n' "$music/mp3player" >"$work/config/brisvane/mp3loc.txt"

utc_hour=$(date -u +%-H)
shift_hours=$(( (6 - utc_hour + 24) % 24 ))
[ "$shift_hours" -gt 12 ] && shift_hours=$((shift_hours - 24))
# Its ring is silent and it keeps no lock on this machine's sleep: it finds no
# sound server and no system bus.
printf 'autospawn = no\n' >"$work/pulse-client.conf"
(cd "$music" && exec env -u LC_ALL LANG=C.UTF-8 LC_TIME=en_US.UTF-8 TZ="BRV$((-shift_hours))" \
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
  CANBERRA_DRIVER=pulse PULSE_SERVER="unix:$work/no-sound-server" \
  PULSE_CLIENTCONFIG="$work/pulse-client.conf" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" \
  "$program") >"$work/program.log" 2>&1 &
pids+=($!)

window_named() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
  if [ -z "$id" ]; then
    echo "No window named '$1' appeared; the program said:" >&2
    cat "$work/program.log" >&2
    exit 1
  fi
  echo "$id"
}
# Clicks at a point given in pixels of a window's client area. The main
# window's lies below its menu bar, filling the rest of the window.
click_at() {
  local window=$1 x=$2 y=$3 below_menu=${4:-}
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ -n "$below_menu" ] && y=$((HEIGHT - 225 + y))
  xdotool mousemove --sync $((X + x)) $((Y + y)) click 1
}
type_alarm_time() {
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 50 "$1"
}
# The middle of "Set Alarm" (192, 176; 122 x 30) and of "Back" (360, 488; 72 x 29).
set_alarm() { click_at "$main" $((192 + 61)) $((176 + 15)) below_menu; }
back() { click_at "$alert" $((360 + 36)) $((488 + 14)); }
# A menu item by the keyboard: the menu's access key, then arrow keys down
# to the item (separators are skipped) and Enter.
menu_item() {
  local key=$1 downs=$2
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers "alt+$key"
  sleep 0.3
  for _ in $(seq "$downs"); do xdotool key Down; done
  xdotool key Return
}
shoot() { sleep 1.2; import -window "$1" "$out/$2"; echo "$out/$2"; }

main=$(window_named '^Brisvane $')
type_alarm_time "7:00"
shoot "$main" main.png

set_alarm
alert=$(window_named '^Full Screen Alert $')
shoot "$alert" alert.png

# "Back", then an alarm time already past: the next tick rings.
back
main=$(window_named '^Brisvane $')
type_alarm_time "6:00"
set_alarm
alert=$(window_named '^Full Screen Alert $')
shoot "$alert" alert-ringing.png

# The player locator, then the song locator ("Back" at 88, 304; 72 x 29),
# each at its first showing with the saved value in its location field.
back
main=$(window_named '^Brisvane $')
menu_item p 0
player=$(window_named '^MP3 Player Locator$')
shoot "$player" player-locator.png
click_at "$player" $((88 + 36)) $((304 + 14))

menu_item p 1
song=$(window_named '^MP3 Song Locator$')
shoot "$song" song-locator.png
click_at "$song" $((88 + 36)) $((304 + 14))

menu_item c 0
credits=$(window_named '^Brisvane Credits$')
shoot "$credits" credits.png
