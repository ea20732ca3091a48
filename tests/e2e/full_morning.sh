#!/usr/bin/env bash
# A full morning: with a saved player (the recorder) and song, the user
# types 6:30, keeps AM and clicks "Set Alarm" shortly before 6:30.
# The alert window opens; at 6:30:01 the player starts once, with the song as
# its one argument and its own folder as working directory; no second launch
# follows in the next minute.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

player_dir="$E2E_TMP/my player"
song="$E2E_TMP/My Music/wake up song.mp3"
launches=$E2E_ARTIFACTS/recorder.log
e2e_save_recorder_and_song "$player_dir" "$song" "$launches"

# The evening before is only a few real seconds long: the alarm is set at
# 6:29:30 by the faked clock, which then jumps to 6:29:58.
e2e_fake_clock_set "2026-12-22 06:29:30"
e2e_fake_clock_env
e2e_start_program "${E2E_FAKE_ENV[@]}"
e2e_wait_main_window

# The entry box has the focus from the start; AM is selected.
e2e_set_alarm "6:30"
armed_at=$(e2e_fake_clock_now)
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
e2e_log "alarm set at $armed_at (faked clock)"

# The alert window opens maximized: the clock above, the alarm time below.
e2e_wait_accessible '"Full Screen Alert " [' "the alert window in the accessibility tree"
alert_tree=$(e2e_subtree '"Full Screen Alert " [')
for text in 'label "Wake At:"' 'label "06:30:00"' 'push button "Back"'; do
    grep -qF "$text" <<<"$alert_tree" || e2e_fail "the alert window lacks $text:
$alert_tree"
done
grep -qE '^ *label "Alarm Set" = "06:30:00" \[showing\] @[0-9]+,[0-9]+ 121x25$' <<<"$(e2e_subtree '"Brisvane " [')" ||
    e2e_fail "the main window's alarm display does not show 06:30:00"
state=$(e2e_window_state "$alert")
[[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
    e2e_fail "the alert window is not maximized: $state"
e2e_geometry "$alert"
e2e_frame_extents "$alert"
[ $((E2E_W + E2E_FRAME_LEFT + E2E_FRAME_RIGHT)) -eq "$E2E_SCREEN_WIDTH" ] ||
    e2e_fail "the maximized alert window is $E2E_W px wide with a frame of $E2E_FRAME_LEFT+$E2E_FRAME_RIGHT px on a $E2E_SCREEN_WIDTH px screen"

e2e_fake_clock_set "2026-12-22 06:29:58"
e2e_wait_for "the player to start at 6:30:01 by the faked clock" \
    e2e_launched_at_least "$launches" 1
expected_cwd=$(realpath "$player_dir")
expected="launch
argc 1
arg $song
cwd $expected_cwd
time 06:30:01
end"
[ "$(cat "$launches")" = "$expected" ] ||
    e2e_fail "the player was started wrongly; the recorder noted:
$(cat "$launches")
expected:
$expected"

e2e_wait_accessible 'label "WAKE UP !!!"' "the alert window to say WAKE UP !!!"

# The next minute of the faked clock, in steps of 5 s, each held for a little
# more than one 500 ms tick so that every step is seen by the program.
for _ in $(seq 12); do
    e2e_fake_clock_advance 5
    sleep 0.55
    e2e_require_running
done
e2e_log "faked clock now $(e2e_fake_clock_now)"
count=$(e2e_launch_count "$launches")
[ "$count" -eq 1 ] || e2e_fail "the player was started $count times; the recorder noted:
$(cat "$launches")"
e2e_pass
