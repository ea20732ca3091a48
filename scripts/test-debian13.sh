#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Brisvane on Debian 13 (trixie) with its Qt 6.8 and the same strict
# warnings as the Debian 12 suite, runs the unit and window tests under Xvfb
# (the end-to-end scenarios, the source checks and the package checks are
# the Debian 12 suite's) and builds the Debian 13 package,
# build-debian13/brisvane_<version>_<architecture>.deb.
#
# The build runs in a Debian 13 chroot made once with mmdebstrap from
# Debian's archive and kept outside the repo, in
# /var/cache/brisvane/debian13-<hash of its inputs>/ (BRISVANE_CHROOT_CACHE
# moves the cache root); a change to its package list or to the recipe below
# makes a new one. The source tree is mounted into it read-only and the build
# folder (BUILD_DIR, default build-debian13) read-write, in a mount namespace
# of the script's own, so nothing stays mounted when it ends.
#
#   scripts/test-debian13.sh            make the chroot when missing, build, test
#   scripts/test-debian13.sh --chroot   make the chroot when missing; print it
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${DEBIAN13_HOST_PACKAGES[@]}"

suite=trixie
cache_root=${BRISVANE_CHROOT_CACHE:-/var/cache/brisvane}
sources="Types: deb
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"
# Bump when the way of making the chroot changes in a way the text above and
# the package list do not show.
recipe=1
key=$(printf '%s\n' "$recipe" "$sources" "${DEBIAN13_PACKAGES[@]}" | sha256sum | cut -c1-12)
root="$cache_root/debian13-$key"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Written last, so a half-made chroot is never taken for a finished one.
stamp="$root/.brisvane-complete"
if [ ! -f "$root/.brisvane-complete" ]; then
  "${sudo[@]}" mkdir -p "$cache_root"
  # One chroot made at a time per cache; a second caller waits and finds it.
  exec 9>"$cache_root/.debian13-$key.lock"
  flock 9
  if [ ! -f "$stamp" ]; then
    started=$(date +%s)
    echo "Making the Debian 13 chroot $root" >&2
    list=$(mktemp)
    trap 'rm -f "$list"' EXIT
    printf '%s' "$sources" >"$list"
    "${sudo[@]}" rm -rf "$root" "$root.new"
    # --variant=apt: the essential packages and apt, then only what the
    # build and the tests need, without recommends.
    "${sudo[@]}" mmdebstrap --quiet --variant=apt --format=directory \
      --include="$(
        IFS=,
        echo "${DEBIAN13_PACKAGES[*]}"
      )" \
      "$suite" "$root.new" "$list" >&2
    "${sudo[@]}" touch "$root.new/.brisvane-complete"
    "${sudo[@]}" mv "$root.new" "$root"
    echo "Made the chroot in $(($(date +%s) - started)) s" >&2
  fi
  exec 9>&-
fi
if [ "${1-}" = --chroot ]; then
  echo "$root"
  exit 0
fi

build=${BUILD_DIR:-build-debian13}
mkdir -p "$build"
build=$(cd "$build" && pwd)
source_dir=$PWD
jobs=$(nproc)

# Inside the chroot: configure, build, test, package. The source checks read
# the same tree as the Debian 12 suite's and are not configured (their tools
# stand in as true); the package is checked by the Debian 12 suite.
inside='set -euo pipefail
cd /build
cmake -S /src -B /build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISVANE_WERROR=ON \
  -DBUILD_TESTING=ON -DBRISVANE_BENCHMARKS=ON \
  -DBRISVANE_CLANG_FORMAT=/bin/true -DBRISVANE_REUSE=/bin/true
cmake --build /build -j"$1"
# The committed pictures are drawn with Debian 12'"'"'s Qt and fonts, and only
# there does the generator draw them byte for byte (pictures_up_to_date).
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir /build --output-on-failure --no-tests=error -j"$1" -L "^(unit|gui)$" \
  -E "^pictures_up_to_date$"
cpack -G DEB
ls /build/brisvane_*.deb'

# A private mount namespace: the mounts go with the script's end.
"${sudo[@]}" unshare --mount --propagation private -- bash -euo pipefail -c '
root=$1 source_dir=$2 build=$3 jobs=$4 inside=$5
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount -t tmpfs tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
mkdir -p "$root/src" "$root/build"
mount --bind "$source_dir" "$root/src"
mount -o remount,bind,ro "$root/src"
mount --bind "$build" "$root/build"
exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/build/home \
  TZ=UTC LANG=C.UTF-8 bash -c "$inside" inside "$jobs"
' debian13 "$root" "$source_dir" "$build" "$jobs" "$inside"
