#!/usr/bin/env bash
# Cross-compiles the plain parts (engine, settings, the Win32 side of the
# platform layer) for 64-bit Windows and runs their tests under wine, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${WINDOWS_PACKAGES[@]}"

build=${WINDOWS_BUILD_DIR:-build-win}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DBRISVANE_WERROR="$werror" \
  -DBRISVANE_WITH_QT=OFF -DBRISVANE_BENCHMARKS=OFF \
  -DBRISVANE_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
