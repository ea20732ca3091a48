#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds the program and starts it. Arguments go to
# the program (it takes none of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}"

# Only the program: the tests and benchmarks need packages the set-up for
# running does not install. scripts/test.sh turns them on again.
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DBRISVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target brisvane -j"$(nproc)"
exec "$build/app/brisvane" "$@"
