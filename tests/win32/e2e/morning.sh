#!/usr/bin/env bash
# The real brisvane.exe under wine, on an X server with a window manager: it
# starts with the player and a song saved by an earlier version in c:\, the
# user types 6:30 shortly before 6:30 and clicks "Set Alarm"; at 6:30:01
# the player (the recorder, as "Wake Player.exe") starts with the song as its
# one argument and its own folder as working directory; "Back" and "Exit"
# then end the program with status 0, and nothing was written.
#   morning.sh WINE_RUN STATE_DIR BRISVANE_EXE RECORDER_EXE ARTIFACT_FOLDER
# shellcheck source=wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
[ $# -eq 5 ] || { echo "usage: $0 WINE_RUN STATE_DIR BRISVANE_EXE RECORDER_EXE ARTIFACT_FOLDER" >&2; exit 2; }
brisvane=$(realpath -- "$3")
recorder=$(realpath -- "$4")
wine_begin "$1" "$2" "$5"

app_data="$WINE_C/users/$(id -un)/AppData/Roaming/Brisvane"
# The player and the song in folders whose long names have spaces; the song
# path is a long one, as on a volume without 8.3 names.
files="$WINE_C/Brisvane E2E"
rm -rf "$files"
trap 'status=$?; rm -rf "$files" "$WINE_C"/mp3*.txt "$app_data"; wine_end "$status"' EXIT
mkdir -p "$files/Wake Player" "$files/My Music"
cp "$recorder" "$files/Wake Player/Wake Player.exe"
printf 'ID3' >"$files/My Music/wake up song.mp3"
record="$files/record.txt"
song=$(wine_path "$files/My Music/wake up song.mp3")
player_dir=$(wine_path "$files/Wake Player")\\
for name in mp3song mp3loc mp3dir mp3file; do rm -f "$WINE_C/$name.txt"; done
printf '%s\r\n' "$song" >"$WINE_C/mp3song.txt"
printf '%s\r\n' "${player_dir}Wake Player.exe" >"$WINE_C/mp3loc.txt"
printf '%s\r\n' "$player_dir" >"$WINE_C/mp3dir.txt"
printf '%s\r\n' "Wake Player.exe" >"$WINE_C/mp3file.txt"
settings_before=$(cd "$WINE_C" && md5sum mp3*.txt)

# The evening before is only a few real seconds long: the alarm is set at
# 6:29:30 by a faked clock, which then jumps to 6:29:58. libfaketime,
# preloaded into the program's wine process, moves its Windows clock too.
e2e_fake_clock_set "2026-12-22 06:29:30"
e2e_fake_clock_env
wine_start "$brisvane" "${E2E_FAKE_ENV[@]}" BRISVANE_RECORD_FILE="$(wine_path "$record")"
e2e_wait_main_window
e2e_screenshot "$E2E_ARTIFACTS/main-window.png"

# The entry box has the focus from the start; AM is selected.
e2e_set_alarm "6:30"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
e2e_log "alarm set at $(e2e_fake_clock_now) (faked clock)"
state=$(e2e_window_state "$alert")
[[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
    e2e_fail "the alert window is not maximized: $state"
[ ! -e "$record" ] || e2e_fail "the player started before the alarm time"

e2e_fake_clock_set "2026-12-22 06:29:58"
e2e_wait_for "the player to start at 6:30:01 by the faked clock" test -s "$record"
e2e_screenshot "$E2E_ARTIFACTS/ringing.png"
cp "$record" "$E2E_ARTIFACTS/record.txt"
expected_record="show=2
directory=${player_dir%\\}
argument=$song"
# The ring comes at 6:30:01; wine may take a second to start the player.
[ "$(grep -v -e '^command=' -e '^time=' "$record")" = "$expected_record" ] &&
    grep -qxE 'time=06:30:0[12]' "$record" ||
    e2e_fail "the player was started wrongly; the recorder noted:
$(cat "$record")
expected:
$expected_record"

e2e_exit_program
[ "$(cd "$WINE_C" && md5sum mp3*.txt)" = "$settings_before" ] ||
    e2e_fail "the settings in c:\\ changed"
[ ! -e "$app_data" ] ||
    e2e_fail "the program wrote settings without a locator's Ok"
e2e_pass
