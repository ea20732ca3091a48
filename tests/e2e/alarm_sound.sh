#!/usr/bin/env bash
# The ring is heard: with a sound server of the scenario's own, the alarm
# 6:30 rings at 6:30:01 by the faked clock and the sound theme's
# "alarm-clock-elapsed" plays once, as Brisvane with its icon. The recording
# of the server's output is silent from before the start up to the ring, and
# loud after it.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_sound_server
[ -f /usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga ] ||
    e2e_fail "the sound theme is missing (package sound-theme-freedesktop)"

# The stand-in player notes the faked wall clock of the ring in nanoseconds.
player_dir=$E2E_TMP/player
mkdir -p "$player_dir"
printf '#!/bin/sh\ndate +%%s%%N >>%q\n' "$E2E_TMP/stamps" >"$player_dir/stamp"
chmod +x "$player_dir/stamp"
e2e_write_setting mp3song.txt "$E2E_TMP/song.mp3"
e2e_write_setting mp3loc.txt "$player_dir/stamp"
e2e_write_setting mp3dir.txt "$player_dir/"
e2e_write_setting mp3file.txt stamp

# Every stream the server opens, to count the plays.
e2e_start_helper "$E2E_ARTIFACTS/sound-events.log" pactl subscribe

# Recorded from before the start to after the ring.
recording=$E2E_ARTIFACTS/sound.raw
e2e_record_sound "$recording"

# Two quiet seconds of the faked clock before the ring at 6:30:01.
e2e_arm_before_six_thirty

playing() {
    e2e_require_running
    pactl list sink-inputs >"$E2E_ARTIFACTS/sink-inputs.txt" 2>&1
    grep -q 'application.name = "Brisvane"' "$E2E_ARTIFACTS/sink-inputs.txt"
}
e2e_wait_for "the alarm sound to play" playing
for property in 'application.name = "Brisvane"' 'application.icon_name = "org.example.Brisvane"' \
    'event.id = "alarm-clock-elapsed"'; do
    grep -qF "$property" "$E2E_ARTIFACTS/sink-inputs.txt" ||
        e2e_fail "the playing sound lacks $property:
$(cat "$E2E_ARTIFACTS/sink-inputs.txt")"
done
e2e_wait_for "the player to start with the ring" test -s "$E2E_TMP/stamps"
sleep 1.5
e2e_stop_recording

# Where the ring falls in the recording: the faked clock runs whole seconds
# ahead of the real one.
ring_us=$(($(head -n 1 "$E2E_TMP/stamps") / 1000 - E2E_FAKE_OFFSET * 1000000))
ring_at_ms=$(((ring_us - E2E_RECORDING_STARTED) / 1000))
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
e2e_log "the ring came $(seconds "$ring_at_ms") s into the recording"
((ring_at_ms > 1000)) || e2e_fail "the ring came only $(seconds "$ring_at_ms") s into the recording"
before=$(e2e_sound_level "$recording" 0.2 "$(seconds $((ring_at_ms - 500)))")
after=$(e2e_sound_level "$recording" "$(seconds "$ring_at_ms")" 1.0)
e2e_log "sound level (RMS) before the ring $before, after it $after"
awk -v level="$before" 'BEGIN { exit !(level < 0.001) }' ||
    e2e_fail "there was sound before the ring: RMS $before"
awk -v level="$after" 'BEGIN { exit !(level > 0.02) }' ||
    e2e_fail "no sound after the ring: RMS $after"

plays=$(grep -c "Event 'new' on sink-input" "$E2E_ARTIFACTS/sound-events.log" || true)
[ "$plays" -eq 1 ] || e2e_fail "the sound was started $plays times:
$(cat "$E2E_ARTIFACTS/sound-events.log")"
e2e_require_running
e2e_pass
