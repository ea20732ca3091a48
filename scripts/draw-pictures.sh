#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the picture generator and redraws every picture in ui/pictures/ (the icon's sizes
# from ui/pictures/icon.svg).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PICTURE_PACKAGES[@]}"

# A build of its own, without tests or benchmarks, so only the build packages are needed.
build=${BUILD_DIR:-build-pictures}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRISVANE_BENCHMARKS=OFF
cmake --build "$build" --target draw_pictures -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/ui/pictures/draw_pictures" ui/pictures/icon.svg ui/pictures
echo "Redrew ui/pictures/*.png"
