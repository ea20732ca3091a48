#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when an ELF file's RPATH or RUNPATH holds an empty or relative entry,
# either of which sends the loader to a folder the user happens to be in.
#   check_runpath.sh [--none] FILE...
# With --none the files must carry no RPATH or RUNPATH at all.
set -euo pipefail

none=
if [ "${1:-}" = --none ]; then none=1; shift; fi
[ $# -gt 0 ] || { echo "usage: $0 [--none] FILE..." >&2; exit 2; }

status=0
for file in "$@"; do
    dynamic=$(readelf -d "$file") || { echo "FAIL: cannot read $file" >&2; status=1; continue; }
    paths=$(sed -n 's/.*(\(RPATH\|RUNPATH\)) *Library r[a-z]*path: \[\(.*\)\]$/\1 \2/p' <<<"$dynamic")
    if [ -z "$paths" ]; then
        echo "ok: $file has no RPATH or RUNPATH"
        continue
    fi
    if [ -n "$none" ]; then
        echo "FAIL: $file carries $paths" >&2
        status=1
        continue
    fi
    bad=0
    while read -r kind list; do
        # Splitting on ':' keeps the empty entries, also a trailing one.
        IFS=: read -r -a entries <<<"$list:"
        for entry in "${entries[@]}"; do
            [[ "$entry" == /* ]] || bad=$((bad + 1))
        done
        if ((bad > 0)); then
            echo "FAIL: $file's $kind [$list] has $bad empty or relative entries" >&2
            status=1
        else
            echo "ok: $file's $kind [$list] has absolute entries only"
        fi
    done <<<"$paths"
done
exit "$status"
