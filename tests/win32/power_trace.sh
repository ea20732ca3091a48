#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs power_probe.exe under wine's relay trace and checks the real power
# calls it makes: at arming the system kept required and a timer set to resume
# the machine at the next 6:30, at the end the timer cancelled and closed and
# the execution state cleared. Wine answers that it cannot resume the machine,
# which the probe reports once.
#   power_trace.sh ARTIFACTS wine-run.sh STATE_DIR power_probe.exe
# It runs in a zone an hour east of UTC.
set -euo pipefail
artifacts=$1
shift
mkdir -p "$artifacts"

BRISVANE_WINEDEBUG=+relay "$@" >"$artifacts/probe.out" 2>"$artifacts/relay.log"
tr -d '\r' <"$artifacts/probe.out" >"$artifacts/probe.txt"
calls='SetThreadExecutionState|CreateWaitableTimerW|SetWaitableTimer|CancelWaitableTimer|CloseHandle'
grep -E "^[0-9a-f]+:(Call|Ret) +[A-Za-z0-9]+\.($calls)\(" "$artifacts/relay.log" |
  sed -E 's/^[0-9a-f]+:(Call|Ret) +[A-Za-z0-9]+\./\1 /; s/ ret=[0-9a-f]+$//' >"$artifacts/power.log" || true

fail() {
  echo "power_trace: $1" >&2
  echo "--- the power calls traced:" >&2
  cat "$artifacts/power.log" >&2
  echo "--- the probe said:" >&2
  cat "$artifacts/probe.txt" >&2
  exit 1
}

timer=$(sed -nE 's/^Ret CreateWaitableTimerW\(\) retval=([0-9a-f]+)$/\1/p' "$artifacts/power.log")
[ -n "$timer" ] || fail "no waitable timer was made"
# The program's own calls, in order, the timer's handle among all it closes.
sed -nE "/^Call /{/CloseHandle/{/CloseHandle\($timer\)/!d};s/^Call //;p}" "$artifacts/power.log" \
  >"$artifacts/calls.log"
expected="SetThreadExecutionState(80000001)
CreateWaitableTimerW(00000000,00000001,00000000)
SetWaitableTimer($timer,@,00000000,00000000,00000000,00000001)
CancelWaitableTimer($timer)
CloseHandle($timer)
SetThreadExecutionState(80000000)"
actual=$(sed -E 's/^(SetWaitableTimer\([0-9a-f]+,)[0-9a-f]+,/\1@,/' "$artifacts/calls.log")
[ "$actual" = "$expected" ] || fail "the calls were not the arming's and the end's"
grep -qE '^Ret SetThreadExecutionState\(\) retval=0*[1-9a-f]' "$artifacts/power.log" ||
  fail "SetThreadExecutionState failed"
grep -qxE 'Ret SetWaitableTimer\(\) retval=00000001' "$artifacts/power.log" ||
  fail "SetWaitableTimer failed"

# The next 6:30 of the local clock, an hour east of UTC (the test's zone),
# and the due time the timer holds is its, to within a second.
grep -qE '^ring: [0-9]{4}-[0-9]{2}-[0-9]{2}T05:30:00Z$' "$artifacts/probe.txt" ||
  fail "the next ring is not 6:30 of the local clock"
read -r asked held < <(sed -nE 's/^left: (-?[0-9]+) (-?[0-9]+)$/\1 \2/p' "$artifacts/probe.txt")
[ -n "${held:-}" ] || fail "the probe found no timer"
difference=$((asked - held))
[ "$asked" -gt 0 ] && [ "${difference#-}" -lt 10000000 ] ||
  fail "the timer falls due in $held ticks, the next 6:30 in $asked"

reports=$(grep -c '^report: ' "$artifacts/probe.txt" || true)
[ "$reports" -eq 1 ] || fail "$reports reports where wine's refusal to resume gives one"
grep -qE '^report: Brisvane: this machine cannot wake itself for the alarm, which rings when the machine is next awake: SetWaitableTimer: .* \(error 722\)$' \
  "$artifacts/probe.txt" || fail "the report does not say why"
# The whole trace is tens of megabytes; the power calls are kept.
rm -f "$artifacts/relay.log"
echo "power_trace: the arming's and the end's calls as expected:"
cat "$artifacts/calls.log"
grep '^report: \|^ring: ' "$artifacts/probe.txt"
