#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a user gets it: built from the build folder with
# CPack, checked with lintian, installed with apt-get, its desktop entry,
# AppStream file and copyright file validated where they were installed, the
# installed program taken through the first-start scenario, then purged,
# leaving nothing of it behind.
#   package_test.sh SOURCE_DIR BUILD_DIR ARTIFACT_FOLDER
# Needs root (or sudo without a password) to install; skips (status 77)
# without, and when a brisvane package is on the system already, which it
# would replace and then purge. Runs on this machine one at a time (a lock).
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR ARTIFACT_FOLDER" >&2; exit 2; }
source_dir=$(realpath -- "$1")
build_dir=$(realpath -- "$2")
artifacts=$(realpath -m -- "$3")
readonly package=brisvane
readonly program=/usr/bin/brisvane

log() { printf '[package] %s\n' "$*" >&2; }
fail() {
    echo "FAIL [package]: $*" >&2
    exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "SKIP [package]: installing needs root or sudo without a password"; exit 77; }
    sudo=(sudo -n)
fi
as_root() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }
for tool in cpack lintian apt-get dpkg-deb desktop-file-validate appstreamcli readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/packages.sh lists the packages the tests need"
done

rm -rf "$artifacts"
mkdir -p "$artifacts"

# One installing run at a time on this machine, whichever build folder it
# comes from: the program is installed in one place for all.
exec 9>"${TMPDIR:-/tmp}/brisvane-package-test.lock"
flock -w 300 9 || fail "another package test kept the lock for 5 minutes"

purge() { as_root apt-get purge -y -q -o DPkg::Lock::Timeout=300 "$package" >>"$artifacts/apt.log" 2>&1; }
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -qx 'install ok installed'; }
known() { dpkg-query -W "$package" >/dev/null 2>&1 && ! dpkg-query -W -f='${Status}' "$package" | grep -q 'not-installed$'; }

# The user's own Brisvane is never touched: this test would replace it with
# the build's package and purge that at the end.
if known; then
    echo "SKIP [package]: a $package package ($(dpkg-query -W -f='${Version}, ${Status}' "$package")) is on this system, and this test would replace it and then purge it; it runs only where no $package package is installed (sudo apt purge $package removes it, also one an interrupted run of this test left behind)"
    exit 77
fi
cleanup() {
    local status=$?
    if installed; then purge || true; fi
    exit "$status"
}
trap cleanup EXIT

# --- build ---------------------------------------------------------------
log "building the package"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$artifacts/cpack" >"$artifacts/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 5 "$artifacts/cpack.log")"
debs=("$artifacts"/cpack/"${package}"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ${package}_*.deb: ${debs[*]}"
deb=${debs[0]}
log "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends); Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# --- lintian ---------------------------------------------------------------
log "lintian"
# Every tag is read, informational ones too: an error or a warning fails, and
# so does any sign of a build without Debian's hardening flags or strip.
lintian --fail-on none --info --display-info "$deb" >"$artifacts/lintian.log" 2>&1 ||
    fail "lintian did not run: $(tail -n 5 "$artifacts/lintian.log")"
bad_tags=$(grep -E '^[EW]: |^[A-Z]: [^ ]+: (hardening-[^ ]+|binary-has-unneeded-section)' "$artifacts/lintian.log" || true)
[ -z "$bad_tags" ] || fail "lintian:
$bad_tags"
log "lintian: $(grep -cE '^[A-Z]: ' "$artifacts/lintian.log" || true) tags, none an error, a warning or about hardening"

# --- install ---------------------------------------------------------------
log "apt-get install"
as_root apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" \
    >>"$artifacts/apt.log" 2>&1 || fail "apt-get install failed: $(tail -n 5 "$artifacts/apt.log")"
installed || fail "the package is not installed after apt-get install"
# Qt loads its platform plugin at run time, where the package's library
# dependencies cannot see it: the package that holds the X11 one must be a
# dependency of its own.
xcb_plugin=$(dpkg-query -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n 1 | cut -d: -f1) ||
    true
[ -n "$xcb_plugin" ] || fail "no installed package holds Qt's xcb platform plugin"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -qx "$xcb_plugin" ||
    fail "the package does not depend on $xcb_plugin, which holds Qt's xcb platform plugin"
# The program links no Qt Network, which Linux does without, and no
# libcanberra, which it opens at its first ring: the package names that one.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libQt6Network libcanberra; do
    ! grep -q "^$library\." <<<"$needed" || fail "$program links $library: $(tr '\n' ' ' <<<"$needed")"
done
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -qx libcanberra0 ||
    fail "the package does not depend on libcanberra0, which the program opens for the ring's sound"
dpkg-query -L "$package" | sort >"$artifacts/installed-paths.txt"
files=()
while read -r path; do
    [ -f "$path" ] && files+=("$path")
done <"$artifacts/installed-paths.txt"
log "installed ${#files[@]} files"

[ -x "$program" ] || fail "$program is not installed"
bash "$source_dir/tests/package/check_runpath.sh" --none "$program" || fail "$program carries a library search path"

# The desktop's files, checked where the package put them, and the same as
# the sources.
desktop=/usr/share/applications/org.example.Brisvane.desktop
metainfo=/usr/share/metainfo/org.example.Brisvane.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" >"$artifacts/appstream.log" 2>&1 ||
    fail "appstreamcli rejects $metainfo: $(cat "$artifacts/appstream.log")"
cmp -s "$desktop" "$source_dir/app/org.example.Brisvane.desktop" || fail "$desktop differs from the source"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo names no release $version"
for size in 16 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/org.example.Brisvane.png
    [ -f "$icon" ] || fail "no $size px icon at $icon"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null || echo unreadable)" = "${size}x${size}" ] ||
        fail "$icon is not $size x $size pixels"
done
# The copyright file is machine-readable, and every licence it names has its text.
copyright=/usr/share/doc/$package/copyright
/usr/bin/python3 - "$copyright" >"$artifacts/copyright.log" 2>&1 <<'PYTHON' ||
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as file:
    parsed = Copyright(file, strict=True)
texts = {p.license.synopsis for p in parsed.all_license_paragraphs()}
for paragraph in parsed.all_files_paragraphs():
    if not paragraph.license.text and paragraph.license.synopsis not in texts:
        sys.exit("no text for the licence " + paragraph.license.synopsis)
PYTHON
    fail "$copyright is not a machine-readable copyright file: $(cat "$artifacts/copyright.log")"
manual=/usr/share/man/man1/brisvane.1.gz
[ -f "$manual" ] || fail "no manual page at $manual"
if command -v man >/dev/null; then
    [ "$(man -w brisvane)" = "$manual" ] || fail "man finds $(man -w brisvane 2>&1), not $manual"
    warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
fi

# --- run ---------------------------------------------------------------------
log "the installed program through the first-start scenario"
scenario=0
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -p no:cacheprovider -q \
    "$source_dir/tests/e2e/test_first_start.py" --program "$program" --artifacts "$artifacts/first_start" ||
    scenario=$?
case $scenario in
    0) ;;
    77) echo "SKIP [package]: the first-start scenario could not start an X server"; exit 77 ;;
    *) fail "the installed program failed the first-start scenario (see $artifacts/first_start)" ;;
esac

# --- purge -------------------------------------------------------------------
log "apt-get purge"
purge || fail "apt-get purge failed: $(tail -n 5 "$artifacts/apt.log")"
known && fail "dpkg still knows the package after the purge: $(dpkg-query -W -f='${Status}' "$package")"
left=()
for path in "${files[@]}"; do
    [ -e "$path" ] && left+=("$path")
done
[ -e /usr/share/doc/$package ] && left+=("/usr/share/doc/$package")
[ ${#left[@]} -eq 0 ] || fail "the purge left behind: ${left[*]}"
echo "PASS [package]: $(basename "$deb") built, lint-free, installed, run, purged"
