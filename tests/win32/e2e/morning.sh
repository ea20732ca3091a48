#!/usr/bin/env bash
# The real brisvane.exe under wine, on an X server with a window manager: it
# starts with the player and a song saved by an earlier version in c:\, the
# user types a time a few seconds ahead and clicks "Set Alarm"; at that time
# the player (the recorder, as "Wake Player.exe") starts with the song as its
# one argument and its own folder as working directory; "Back" and "Exit"
# then end the program with status 0, and nothing was written.
#   morning.sh WINE_RUN STATE_DIR BRISVANE_EXE RECORDER_EXE ARTIFACT_FOLDER
# Wine reads the real clock (a preloaded fake clock does not reach the
# Windows side of it), so the alarm is set a few seconds ahead of now.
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

wine_start "$brisvane" BRISVANE_RECORD_FILE="$(wine_path "$record")"
e2e_wait_main_window
e2e_screenshot "$E2E_ARTIFACTS/main-window.png"

# A time far enough ahead for the typing and the click; not across midnight.
while (( $(date -u +%s) % 86400 > 86400 - 30 )); do sleep 1; done
ring_at=$(($(date -u +%s) + 10))
typed=$(date -u -d "@$ring_at" +%-I:%M:%S)
# The entry box has the focus while the main window is active; the option
# takes it when clicked, so it is picked after the typing.
e2e_activate "$E2E_MAIN"
e2e_type "$typed"
[ "$(date -u -d "@$ring_at" +%p)" = PM ] && e2e_click_main "${E2E_PM_AT[@]}"
e2e_click_main "${E2E_SET_ALARM_AT[@]}"
# A time already past when armed would first ring tomorrow.
(($(date -u +%s) < ring_at)) || e2e_fail "typing the time took until after it; the machine is too slow for this scenario"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
e2e_log "alarm set for $typed $(date -u -d "@$ring_at" +%p), $((ring_at - $(date -u +%s))) s ahead"
state=$(e2e_window_state "$alert")
[[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
    e2e_fail "the alert window is not maximized: $state"

e2e_wait_for "the player to start at $typed" test -s "$record"
e2e_screenshot "$E2E_ARTIFACTS/ringing.png"
started=$(date -u +%s)
((started >= ring_at)) || e2e_fail "the player started $((ring_at - started)) s before the alarm time"
cp "$record" "$E2E_ARTIFACTS/record.txt"
expected_record="show=2
directory=${player_dir%\\}
argument=$song"
[ "$(grep -v '^command=' "$record")" = "$expected_record" ] ||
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
