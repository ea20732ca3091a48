#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The installer's optional signing. With a signing command, makensis hands it
# the uninstaller as it writes it into the setup program, and then the setup
# program itself: both come out signed, here with a throwaway certificate
# through osslsigncode, as a release's signing script would sign them. The
# build's own setup program, made without a signing command, is unsigned.
#   installer_signing.sh WORK_FOLDER BUILT_SETUP NSI_SCRIPT MAKENSIS [DEFINES...]
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 WORK_FOLDER BUILT_SETUP NSI_SCRIPT MAKENSIS [DEFINES...]" >&2; exit 2; }
work=$(realpath -m -- "$1")
built_setup=$2
script=$3
shift 3
fail() {
    echo "FAIL [signing]: $*" >&2
    exit 1
}
for tool in openssl osslsigncode; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/packages.sh lists the packages the tests need"
done
rm -rf "$work"
mkdir -p "$work"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Brisvane signing test" \
    -keyout "$work/key.pem" -out "$work/certificate.pem" >"$work/openssl.log" 2>&1 ||
    fail "openssl made no certificate: $(cat "$work/openssl.log")"
# Signs the file named last in place, and keeps a copy of what it signed.
cat >"$work/sign.sh" <<EOF
#!/bin/sh
set -e
osslsigncode sign -certs "$work/certificate.pem" -key "$work/key.pem" -n Brisvane \\
    -in "\$1" -out "\$1.signed" >/dev/null
mv -f "\$1.signed" "\$1"
count=\$(ls "$work"/signed-* 2>/dev/null | wc -l)
cp "\$1" "$work/signed-\$count.exe"
EOF

verified() { osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.log" 2>&1; }

"$@" "-DOUTFILE=$work/setup.exe" "-DSIGN=sh $work/sign.sh" "$script" >"$work/makensis.log" 2>&1 ||
    fail "makensis failed: $(tail -n 5 "$work/makensis.log")"
signed=("$work"/signed-*.exe)
[ ${#signed[@]} -eq 2 ] || fail "the signing command signed ${#signed[@]} files, not the uninstaller and the setup program"
verified "$work/signed-0.exe" || fail "the uninstaller's signature does not verify: $(cat "$work/verify.log")"
cmp -s "$work/signed-1.exe" "$work/setup.exe" || fail "the file signed last is not the setup program"
verified "$work/setup.exe" || fail "the setup program's signature does not verify: $(cat "$work/verify.log")"
! verified "$built_setup" || fail "the build's setup program, made without a signing command, is signed"
echo "PASS [signing]: the uninstaller and the setup program signed and verified; the build's own unsigned"
