#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real program as the end-to-end tests do (tests/e2e/conftest.py:
# its own Xvfb display with the openbox window manager, a faked clock, waits
# on what the program shows instead of sleeps) and saves PNG screenshots of
# what a user sees: the main window with a typed time, the alert window after
# "Set Alarm", the alert window ringing, the player and song locators opened
# from the Preferences menu, and the credits window.
#   bash scripts/screenshots.sh [--scale N] [folder]   (default: build/screenshots)
# --scale 2 runs the program as on a HiDPI screen (QT_SCALE_FACTOR=2) on a
# screen twice as large, so every window is twice its size in pixels.
# Build first (bash scripts/run.sh or bash scripts/test.sh); BRISVANE_PROGRAM
# names another binary. The run's own output and, when it fails, its last
# screenshot are kept in build/screenshots-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${E2E_PACKAGES[@]}"

scale=1
if [ "${1:-}" = --scale ]; then
  scale=${2:-}
  shift 2 || true
fi
case $scale in
  1 | 2 | 3) ;;
  *) echo "usage: $0 [--scale 1|2|3] [folder]" >&2; exit 2 ;;
esac
out=${1:-${BUILD_DIR:-build}/screenshots}
program=${BRISVANE_PROGRAM:-${BUILD_DIR:-build}/app/brisvane}
if [ ! -x "$program" ]; then
  echo "No program at $program: build it first (bash scripts/run.sh)." >&2
  exit 1
fi
mkdir -p "$out"
out=$(realpath "$out")

# The tour runs on the end-to-end scenarios' fixtures (tests/e2e/conftest.py),
# on a screen as many times larger as the program is scaled.
E2E_SCALE=$scale E2E_SCREEN_WIDTH=$((1280 * scale)) E2E_SCREEN_HEIGHT=$((1024 * scale)) \
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -p no:cacheprovider -q -s \
  tests/e2e/screenshot_tour.py --program "$program" --shots "$out" \
  --artifacts "${BUILD_DIR:-build}/screenshots-run"
