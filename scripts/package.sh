#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the program (configuring a build folder when there is none) and its
# Debian package, build/brisvane_<version>_<architecture>.deb, which
#   sudo apt install ./build/brisvane_<version>_<architecture>.deb
# installs with its menu entry, icons, AppStream description and manual page.
# The build is hardened as Debian's own packages are (dpkg-buildflags, in
# cmake/debian_build_flags.cmake), and the package's program is stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# File times and time stamps from the last commit, so that two checkouts of
# one commit build byte-identical files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Only the program: the tests need packages that building one does not.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISVANE_BENCHMARKS=OFF
fi
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/brisvane_*.deb
