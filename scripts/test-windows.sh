#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the whole program for 64-bit Windows against the cached static Qt
# (built first when missing: scripts/build-qt-windows.sh), and runs its tests
# under wine: the plain parts', the windows', the real brisvane.exe end to end
# and its installer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# File times and time stamps from the last commit, so that two checkouts of
# one commit build byte-identical files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
bash scripts/install-deps.sh "${WINDOWS_PACKAGES[@]}"

qt=$(bash scripts/build-qt-windows.sh | tail -n 1)

build=${WINDOWS_BUILD_DIR:-build-win}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# A build folder configured with another toolchain (an older plain cross
# build, another Qt) starts afresh: CMake keeps the toolchain of its first run.
toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISVANE_WERROR="$werror" \
  -DBUILD_TESTING=ON -DBRISVANE_BENCHMARKS=OFF \
  -DBRISVANE_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
