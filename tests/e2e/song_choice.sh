#!/usr/bin/env bash
# Choosing the wake-up song through the song locator with keyboard and mouse,
# and a restart: Alt+P opens Preferences, "Set Wake-up Song..." the song
# locator; Tab and the arrow keys move into a prepared folder, Enter opens
# it, a click picks its .mp3 and "Ok" stores it. mp3song.txt then holds the
# path and CR LF, nothing else is written, and after a restart the song
# locator's location field shows the saved song.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

# The lists start at the program's working directory, which holds only the
# prepared folder.
music="$E2E_WORK/Music Box"
mkdir -p "$music"
printf 'ID3' >"$music/morning song.mp3"
printf 'JFIF' >"$music/cover.jpg"
song=$(realpath "$music/morning song.mp3")

# The song locator's location field, 225 x 17 at 192,72 of its client area.
location_field() { echo "label \"$1\" [showing] @$((locator_x + 192)),$((locator_y + 72)) 225x17"; }

e2e_start_program
e2e_wait_main_window
e2e_activate "$E2E_MAIN"
e2e_key alt+p
e2e_wait_accessible 'menu item "Set Wake-up Song..." [showing' "the Preferences menu after Alt+P"
e2e_key Down Return
e2e_wait_window locator '^MP3 Song Locator$' "the song locator"
e2e_geometry "$locator"
locator_x=$E2E_X locator_y=$E2E_Y

# The drive list has the focus; Tab moves to the directory list, which stands
# on the working directory; its first subfolder is the prepared one.
e2e_wait_accessible_matching '^ *combo box "[^"]*" \[showing,focused' "the drive list to have the focus"
e2e_key Tab
e2e_wait_accessible_matching '^ *(tree|tree table|table) "[^"]*" \[showing,focused' "the directory list to have the focus"
e2e_key Down Return
e2e_wait_accessible 'list item "morning song.mp3"' "the file list to show the song"
grep -qF 'list item "cover.jpg"' <<<"$E2E_TREE" && e2e_fail "the file list shows cover.jpg, which is no .mp3"

e2e_click_accessible 'list item "morning song.mp3"' "the song in the file list"
e2e_wait_accessible "$(location_field "$song")" "the location field to show the clicked song"
[ ! -e "$E2E_SETTINGS/mp3song.txt" ] || e2e_fail "a click on a file wrote the settings before Ok"
e2e_screenshot "$E2E_ARTIFACTS/song-locator-chosen.png"
e2e_log "song chosen: $E2E_ARTIFACTS/song-locator-chosen.png"

e2e_click "$locator" $((272 + 23)) $((304 + 13))   # "Ok", 46 x 26 at 272,304
e2e_wait_window_gone '^MP3 Song Locator$' "the song locator after Ok"
e2e_wait_for "mp3song.txt to be written" test -f "$E2E_SETTINGS/mp3song.txt"
e2e_expect_bytes "$E2E_SETTINGS/mp3song.txt" "the saved song" "%s\r\n" "$song"
others=$(find "$E2E_SETTINGS" -mindepth 1 ! -name mp3song.txt)
[ -z "$others" ] || e2e_fail "Ok in the song locator wrote more than mp3song.txt: $others"

# A restart: the saved song is in the location field when the song locator is
# first shown, this time opened with the mouse.
e2e_wait_window main '^Brisvane $' "the main window after Ok"
e2e_exit_program
e2e_log "restart"
e2e_start_program
e2e_wait_main_window
e2e_click_accessible 'menu item "Preferences"' "the Preferences menu title"
e2e_click_accessible 'menu item "Set Wake-up Song..."' "the menu item Set Wake-up Song..."
e2e_wait_window locator '^MP3 Song Locator$' "the song locator after the restart"
e2e_geometry "$locator"
locator_x=$E2E_X locator_y=$E2E_Y
e2e_wait_accessible "$(location_field "$song")" "the location field to show the saved song after the restart"
e2e_screenshot "$E2E_ARTIFACTS/song-locator-restarted.png"
e2e_log "after the restart: $E2E_ARTIFACTS/song-locator-restarted.png"
e2e_pass
