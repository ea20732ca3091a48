#!/usr/bin/env bash
# Armed the evening before: at 22:00 by the faked clock the user types 6:30,
# keeps AM and clicks "Set Alarm". Nothing rings that evening; the clock then
# jumps to 6:29:55 the next morning and the player starts once, at 6:30:01.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

player_dir="$E2E_TMP/player"
song="$E2E_TMP/music/morning.mp3"
launches=$E2E_ARTIFACTS/recorder.log
e2e_save_recorder_and_song "$player_dir" "$song" "$launches"

e2e_fake_clock_set "2026-12-22 22:00:00"
e2e_fake_clock_env
e2e_start_program "${E2E_FAKE_ENV[@]}"
e2e_wait_main_window
e2e_set_alarm "6:30"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
e2e_log "alarm set at $(e2e_fake_clock_now) (faked clock)"

# A few evening seconds go by on the clock display without a ring.
e2e_wait_accessible_matching '^ *label "22:00:(0[4-9]|[1-5][0-9])"' "the evening clock to pass 22:00:03"
[ "$(e2e_launch_count "$launches")" -eq 0 ] ||
    e2e_fail "the alarm rang in the evening it was set; the recorder noted:
$(cat "$launches")"
e2e_tree_has -F 'label "WAKE UP !!!"' && e2e_fail "the alert window says WAKE UP !!! in the evening"

e2e_fake_clock_set "2026-12-23 06:29:55"
e2e_wait_for "the player to start at 6:30:01 the next morning" \
    e2e_launched_at_least "$launches" 1
grep -qx 'time 06:30:01' "$launches" ||
    e2e_fail "the player did not start at 06:30:01; the recorder noted:
$(cat "$launches")"
e2e_wait_accessible 'label "WAKE UP !!!"' "the alert window to say WAKE UP !!!"

# The morning goes on; no second launch follows.
e2e_wait_accessible_matching '^ *label "06:30:0[4-9]"' "the morning clock to pass 06:30:03"
count=$(e2e_launch_count "$launches")
[ "$count" -eq 1 ] || e2e_fail "the player was started $count times; the recorder noted:
$(cat "$launches")"
e2e_exit_program
e2e_pass
