#!/usr/bin/env bash
# Broken settings files: binary bytes, a 5 MB file without a line end (longer
# than any value, so it reads as empty) and a directory in a file's place.
# The program starts without a word and rings as usual. The player starts
# whenever its own two settings are sound, from a folder whose name is no
# UTF-8 too; when they are not, the ring is followed by a report saying no
# player could be started, and the program goes on.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

player_dir=$E2E_TMP/$'pl\xe4yer'  # Latin-1, which UTF-8 cannot decode
launches=$E2E_ARTIFACTS/recorder.log
e2e_make_recorder "$player_dir" recorder "$launches"

binary_bytes() {  # every byte but CR, with LF among them and NUL last
    printf '%b' "$(printf '\\%03o' $(seq 1 12) $(seq 14 255) 0)"
}
five_megabytes() { head -c $((5 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; }

# One start of the program with the settings as they are: it must come up,
# show no message, and ring an alarm set for 6:30 shortly before, once the
# faked clock has jumped to just before 6:30. With "report" as the second
# argument a message may follow the ring.
start_and_ring() {
    local what=$1 report=${2:-}
    e2e_log "start with $what"
    e2e_fake_clock_set "2026-12-22 06:20:00"
    e2e_fake_clock_env
    e2e_start_program "${E2E_FAKE_ENV[@]}"
    e2e_wait_main_window
    e2e_set_alarm "6:30"
    e2e_wait_window alert '^Full Screen Alert $' "the alert window ($what)"
    e2e_fake_clock_set "2026-12-22 06:29:58"
    e2e_wait_accessible 'label "WAKE UP !!!"' "the alarm to ring ($what)"
    [ -n "$report" ] || e2e_no_window '^Brisvane V 1\.0$' || e2e_fail "a message box appeared ($what)"
    e2e_require_running
}

mkdir -p "$E2E_SETTINGS"
binary_bytes >"$E2E_SETTINGS/mp3song.txt"
five_megabytes >"$E2E_SETTINGS/mp3loc.txt"
e2e_write_setting mp3dir.txt "$player_dir/"
e2e_write_setting mp3file.txt recorder
start_and_ring "a binary song file and a 5 MB player location"
e2e_wait_for "the player to start although the song file holds binary bytes" \
    e2e_launched_at_least "$launches" 1
grep -qx 'argc 1' "$launches" || e2e_fail "the song did not reach the player as one argument: $(head -n 2 "$launches")"
cwd=$(sed -n 's/^cwd //p' "$launches")
[ "$cwd" = "$(realpath "$player_dir")" ] || e2e_fail "the player started in $cwd, expected $player_dir"
e2e_exit_program

rm -f "$E2E_SETTINGS"/*
mkdir "$E2E_SETTINGS/mp3song.txt" "$E2E_SETTINGS/mp3dir.txt"
binary_bytes >"$E2E_SETTINGS/mp3loc.txt"
five_megabytes >"$E2E_SETTINGS/mp3file.txt"
start_and_ring "directories for the song and player folder files and a 5 MB player file name" report
e2e_wait_window report '^Brisvane V 1\.0$' "the report that no player could be started"
e2e_wait_accessible 'label "The alarm rang, but no MP3 player is set' "the report's text"
e2e_activate "$report"
e2e_key Return
e2e_wait_window_gone '^Brisvane V 1\.0$' "the report after Enter"
# Ticks go on after the ring, and nothing was launched from the broken values.
e2e_fake_clock_set "2026-12-22 12:30:00"
e2e_wait_accessible 'label "12:30:0' "the clock to go on after the ring"
[ "$(e2e_launch_count "$launches")" -eq 1 ] || e2e_fail "a player was started from broken player settings"
e2e_pass
