#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the static Qt for 64-bit Windows that brisvane.exe links against,
# once per Qt version and set of options, into a cache folder outside the
# repo, and prints that folder (the Qt prefix) on its last line.
#
# The Qt is Debian's own source package of qtbase with Debian's security
# patches applied, cross-compiled with Debian's mingw-w64 (-posix compilers);
# Debian's moc, rcc and uic serve as its host tools.
#
#   scripts/build-qt-windows.sh            build when missing; print the prefix
#   scripts/build-qt-windows.sh --prefix   print the prefix only, build nothing
#
# BRISVANE_QT_CACHE names the cache root (default /var/cache/brisvane);
# BRISVANE_QT_JOBS the parallel jobs of the build (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

qt_version=6.4.2
cache_root=${BRISVANE_QT_CACHE:-/var/cache/brisvane}
jobs=${BRISVANE_QT_JOBS:-$(nproc)}

# Only qtbase's Core, Gui, Widgets, Test and Network are needed; Network for
# its local sockets alone (named pipes on Windows), so without TLS.
configure_options=(
  -release -static -static-runtime
  -nomake examples -nomake tests
  -no-opengl -no-icu -no-dbus
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
  -no-feature-sql -no-feature-ssl -no-feature-concurrent -no-feature-xml
  -no-feature-printsupport
  # The Windows plugin's tablet code needs wintab.h, which mingw-w64 lacks.
  # (Direct2D stays on: the plugin's DirectWrite font database needs it.)
  -no-feature-tabletevent
  -qt-host-path /usr
)
# The compilers Qt is built with. Not cmake/mingw-w64-x86_64.cmake: its link
# flags and test emulator are the program's own, and a change to them must not
# rebuild Qt (this text is part of the cache's key).
toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
'
# Bump when the way of building changes in a way the options do not show.
recipe=1

key=$(printf '%s\n' "$qt_version" "$recipe" "${configure_options[@]}" "$toolchain" |
  sha256sum | cut -c1-12)
prefix="$cache_root/qt-$qt_version-mingw-$key"

if [ "${1-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi

# Written last, so a half-built prefix is never taken for a finished one.
stamp="$prefix/.brisvane-complete"
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

source scripts/packages.sh
bash scripts/install-deps.sh "${QT_WINDOWS_PACKAGES[@]}"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" mkdir -p "$cache_root"
"${sudo[@]}" chown "$(id -u):$(id -g)" "$cache_root"

# One build at a time per cache; a second caller waits and then finds it.
exec 9>"$cache_root/.qt-$qt_version-mingw-$key.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
work="$cache_root/.build-qt-$qt_version-mingw-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$work/build.log"
echo "Building Qt $qt_version for Windows into $prefix (log: $log)" >&2

# apt-get source needs a deb-src entry; add bookworm's when there is none.
if [ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
  echo "Adding a deb-src entry for bookworm" >&2
  "${sudo[@]}" tee /etc/apt/sources.list.d/brisvane-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
fi

# The upstream sources without Debian's own changes, then its security fixes.
# apt checks each downloaded file against the archive's signed index (the
# Signed-By key above), so dpkg-source's warning that it cannot check the
# uploader's own signature on the .dsc (no debian-keyring) leaves nothing
# unchecked.
(cd "$work" && apt-get source --download-only -q qt6-base >&2)
dsc=$(ls "$work"/qt6-base_"$qt_version"+*.dsc) || {
  echo "Debian's qt6-base is not Qt $qt_version: $(ls "$work")" >&2
  exit 1
}
dpkg-source --skip-patches -x "$dsc" "$work/src" >&2
(
  cd "$work/src"
  grep -E '^cve' debian/patches/series | while read -r patch _; do
    echo "Applying Debian's $patch" >&2
    patch -p1 --forward --quiet <"debian/patches/$patch" >&2
  done
)

# Kept in the prefix: Qt's own toolchain file names it.
printf '%s' "$toolchain" >"$prefix/mingw-w64-toolchain.cmake"
mkdir -p "$work/build"
(
  cd "$work/build"
  "$work/src/configure" -prefix "$prefix" "${configure_options[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . --parallel "$jobs"
  cmake --install .
) >"$log" 2>&1 || {
  tail -n 40 "$log" >&2
  echo "The Qt build failed; the whole log is $log" >&2
  exit 1
}

rm -rf "$work"
# The stamp names the Debian source it was built from.
basename "$dsc" .dsc >"$stamp"
echo "Built Qt $qt_version for Windows in $(($(date +%s) - started)) s: $(du -sh "$prefix" | cut -f1)" >&2
echo "$prefix"
