#!/usr/bin/env bash
# The ring comes on the second: the program is started several times, each at
# a random fraction of a second, and each time the alarm 6:30 rings (the
# stand-in player starts) between 1.00 and 1.05 s after 6:30:00 by the faked
# clock: one second late by the skip rule, then within a few milliseconds of
# the second turning, wherever the start fell within its second.
# E2E_RING_RUNS sets the number of runs (default 5); every latency is logged.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

runs=${E2E_RING_RUNS:-5}
player_dir=$E2E_TMP/player
mkdir -p "$player_dir"
# The stand-in player notes the faked wall clock in nanoseconds, as soon as it
# starts; a plain shell keeps its own start-up short.
cat >"$player_dir/stamp" <<EOF
#!/bin/sh
date +%s%N >>'$E2E_TMP/stamps'
EOF
chmod +x "$player_dir/stamp"
e2e_write_setting mp3song.txt "$E2E_TMP/song.mp3"
e2e_write_setting mp3loc.txt "$player_dir/stamp"
e2e_write_setting mp3dir.txt "$player_dir/"
e2e_write_setting mp3file.txt stamp
alarm_ns=$(($(date -u -d "2026-12-22 06:30:00" +%s) * 1000000000))

e2e_stamps() { [ -s "$E2E_TMP/stamps" ]; }

latencies=()
for run in $(seq "$runs"); do
    rm -f "$E2E_TMP/stamps"
    # A random start within the second; the faked clock keeps the real
    # fraction of a second, since its offset is whole seconds.
    sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
    e2e_arm_before_six_thirty
    e2e_wait_for "the ring of run $run" e2e_stamps
    stamp=$(head -n 1 "$E2E_TMP/stamps")
    latency_ms=$(((stamp - alarm_ns) / 1000000))
    latencies+=("$latency_ms")
    e2e_log "run $run: the player started $(printf '%d.%03d' $((latency_ms / 1000)) $((latency_ms % 1000))) s after 6:30:00"
    e2e_stop_process "$E2E_PROGRAM_PID"
done

e2e_log "latencies in ms: ${latencies[*]}"
for latency_ms in "${latencies[@]}"; do
    ((latency_ms >= 1000 && latency_ms <= 1050)) ||
        e2e_fail "a ring came ${latency_ms} ms after the alarm time, outside 1000 to 1050 ms (all: ${latencies[*]})"
done
e2e_pass
