#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two clones of the source's last commit, checked out at different times
# (their files' times a day apart), each packaged by scripts/package.sh
# without SOURCE_DATE_EPOCH in the environment, give byte-identical
# resources, /usr/bin/brisvane and .deb; the two .debs' checksums are
# printed.
#   reproducible_test.sh SOURCE_DIR WORK_FOLDER BUILT_RESOURCES
# BUILT_RESOURCES is rcc's output in the build folder that runs the test,
# built without SOURCE_DATE_EPOCH from a checkout of its own: its resource
# data must be the clones' too, whatever its files' times.
# Tests the last commit (as CI builds it), not changes still uncommitted.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR WORK_FOLDER BUILT_RESOURCES" >&2; exit 2; }
source_dir=$(realpath -- "$1")
work=$(realpath -m -- "$2")

log() { printf '[reproducible] %s\n' "$*" >&2; }
fail() {
    echo "FAIL [reproducible]: $*" >&2
    exit 1
}

unset SOURCE_DATE_EPOCH
built_resources=$3
export TZ=UTC LC_ALL=C
rm -rf "$work"
mkdir -p "$work"
for clone in one two; do
    git clone -q --no-hardlinks "$source_dir" "$work/$clone"
done
# The second checkout a day later, as a clone made another day has it.
find "$work/two" -path "$work/two/.git" -prune -o -exec touch -h -d '1 day ago' {} +

for clone in one two; do
    log "packaging clone $clone"
    (cd "$work/$clone" && BUILD_DIR=build bash scripts/package.sh >"$work/$clone.log" 2>&1) ||
        fail "scripts/package.sh failed in clone $clone (log: $work/$clone.log)"
    mkdir -p "$work/$clone/unpacked"
    dpkg-deb -x "$work/$clone"/build/brisvane_*.deb "$work/$clone/unpacked"
done

status=0
same() {
    if cmp -s "$work/one/$1" "$work/two/$1"; then
        log "same: $1"
    else
        echo "FAIL [reproducible]: $1 differs between the clones" >&2
        { cmp -l "$work/one/$1" "$work/two/$1" || true; } | wc -l | sed 's/^/  bytes that differ: /' >&2
        status=1
    fi
}
# rcc's output names each picture's path, in a comment, which differs with
# the clone's folder; the rest is the resource data the program holds.
for clone in one two; do
    grep -v '^ *// /' "$work/$clone/build/ui/.rcc/qrc_pictures.cpp" >"$work/$clone/resources.cpp"
done
same resources.cpp
grep -v '^ *// /' "$built_resources" >"$work/built-resources.cpp"
cmp -s "$work/one/resources.cpp" "$work/built-resources.cpp" ||
    { echo "FAIL [reproducible]: the resources differ from the build folder's" >&2; status=1; }
same unpacked/usr/bin/brisvane
deb=$(cd "$work/one/build" && ls brisvane_*.deb)
same "build/$deb"
sha256sum "$work/one/build/$deb" "$work/two/build/$deb"
exit $status
