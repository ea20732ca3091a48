#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two clones of the source's last commit, checked out at different times
# (their files' times a day apart), each built for Windows as
# scripts/test-windows.sh builds (SOURCE_DATE_EPOCH from the clone's last
# commit), give byte-identical resources, stripped brisvane.exe, .zip and
# setup; their checksums are printed.
#   reproducible_test.sh SOURCE_DIR WORK_FOLDER QT_TOOLCHAIN_FILE BUILT_RESOURCES
# BUILT_RESOURCES is rcc's output in the build folder that runs the test,
# built from a checkout of its own: its resource data must be the clones'
# too, whatever its files' times.
# Tests the last commit (as CI builds it), not changes still uncommitted.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 SOURCE_DIR WORK_FOLDER QT_TOOLCHAIN_FILE BUILT_RESOURCES" >&2; exit 2; }
source_dir=$(realpath -- "$1")
work=$(realpath -m -- "$2")
toolchain=$3

log() { printf '[reproducible] %s\n' "$*" >&2; }
fail() {
    echo "FAIL [reproducible]: $*" >&2
    exit 1
}

built_resources=$4
export TZ=UTC LC_ALL=C
rm -rf "$work"
mkdir -p "$work"
for clone in one two; do
    git clone -q --no-hardlinks "$source_dir" "$work/$clone"
done
find "$work/two" -path "$work/two/.git" -prune -o -exec touch -h -d '1 day ago' {} +

for clone in one two; do
    log "building clone $clone"
    (
        cd "$work/$clone"
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
        export SOURCE_DATE_EPOCH
        cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
            -DBRISVANE_BENCHMARKS=OFF
        cmake --build build -j"$(nproc)" --target brisvane_downloads
    ) >"$work/$clone.log" 2>&1 || fail "the build failed in clone $clone (log: $work/$clone.log)"
    # rcc names each picture's path in a comment, which differs with the folder.
    grep -v '^ *// /' "$work/$clone/build/ui/.rcc/qrc_pictures.cpp" >"$work/$clone/resources.cpp"
done

status=0
for file in resources.cpp build/installer/brisvane.exe build/brisvane-1.0-win64.zip \
    build/brisvane-1.0-setup.exe; do
    if cmp -s "$work/one/$file" "$work/two/$file"; then
        log "same: $file"
    else
        echo "FAIL [reproducible]: $file differs between the clones" >&2
        status=1
    fi
    sha256sum "$work/one/$file" "$work/two/$file"
done
grep -v '^ *// /' "$built_resources" >"$work/built-resources.cpp"
cmp -s "$work/one/resources.cpp" "$work/built-resources.cpp" ||
    { echo "FAIL [reproducible]: the resources differ from the build folder's" >&2; status=1; }
exit $status
