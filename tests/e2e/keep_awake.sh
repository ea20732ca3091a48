#!/usr/bin/env bash
# The machine is kept awake while an alarm is armed, through a mock logind
# on a private system bus. Setting 6:30 takes one inhibitor lock: what
# "sleep:idle", who "Brisvane", why "Alarm set for 06:30:00", mode "block".
# Setting 7:15 then takes no second one. An invalid entry releases it (the
# mock sees its descriptor closed) before its message waits for the user;
# setting 6:30 again takes a new one, and "Exit" releases it. Then, started
# with no system bus, the program says so once on standard error however
# often the alarm is set, and goes on.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_system_bus

# e2e_enter TEXT: replaces the entry box's text and clicks "Set Alarm".
e2e_enter() {
    e2e_activate "$E2E_MAIN"
    e2e_key ctrl+a
    e2e_set_alarm "$1"
}

# The locks the mock holds, one line each: what, who, why, mode.
held_locks() {
    e2e_logind ListInhibitors | awk '/^ *struct \{/ { getline; print }' | sed 's/^ *//; s/ *uint32.*//; s/   */|/g'
}

inhibit_calls() { grep -c ' Inhibit ' "$E2E_ARTIFACTS/logind.log" || true; }

holds() {
    e2e_require_running
    [ "$(held_locks)" = "$1" ]
}

expect_locks() {
    local expected=$1 what=$2
    e2e_wait_for "$what" holds "$expected"
}

e2e_start_program
e2e_wait_main_window
[ -z "$(held_locks)" ] || e2e_fail "a lock is held before any alarm is set: $(held_locks)"

e2e_set_alarm "6:30"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
expect_locks "sleep:idle|Brisvane|Alarm set for 06:30:00|block" "the lock for the alarm at 6:30"
grep -qF 'Inhibit "sleep:idle" "Brisvane" "Alarm set for 06:30:00" "block"' "$E2E_ARTIFACTS/logind.log" ||
    e2e_fail "the lock was not asked for as expected:
$(cat "$E2E_ARTIFACTS/logind.log")"

e2e_enter "7:15"
# Time for a second request to reach the mock, if one were made; the count
# after the next arming catches a late one too.
sleep 0.5
[ "$(inhibit_calls)" -eq 1 ] || e2e_fail "setting the alarm again took another lock:
$(cat "$E2E_ARTIFACTS/logind.log")"
expect_locks "sleep:idle|Brisvane|Alarm set for 06:30:00|block" "the one lock kept"

e2e_enter "25:00"
e2e_wait_window box '^Brisvane V 1\.0$' "the message box about the invalid time"
expect_locks "" "the lock to be released while the message is open"
e2e_activate "$box"
e2e_key Return
e2e_wait_window_gone '^Brisvane V 1\.0$' "the message box after Enter"

e2e_enter "6:30"
expect_locks "sleep:idle|Brisvane|Alarm set for 06:30:00|block" "a new lock for the alarm set again"
[ "$(inhibit_calls)" -eq 2 ] || e2e_fail "expected two lock requests in all:
$(cat "$E2E_ARTIFACTS/logind.log")"
e2e_exit_program
[ -z "$(held_locks)" ] || e2e_fail "the lock outlived the program: $(held_locks)"

# No system bus at all.
e2e_start_program DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_TMP/no-system-bus"
e2e_wait_main_window
e2e_set_alarm "6:30"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm without a bus"
e2e_enter "7:15"
e2e_enter "25:00"
e2e_wait_window box '^Brisvane V 1\.0$' "the message box about the invalid time"
e2e_activate "$box"
e2e_key Return
e2e_wait_window_gone '^Brisvane V 1\.0$' "the message box after Enter"
e2e_enter "6:30"
e2e_require_running
e2e_exit_program
# Counted once the program has ended, so that every message is in.
messages=$(grep -c '^Brisvane: the machine may sleep while the alarm is set: no system bus' "$E2E_LOG" || true)
[ "$messages" -eq 1 ] || e2e_fail "expected one message about the missing system bus, found $messages:
$(cat "$E2E_LOG")"
e2e_pass
