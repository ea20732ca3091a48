#!/usr/bin/env bash
# The installer as a Windows user's administrator runs it, silently (/S),
# under wine: brisvane.exe lands under Program Files with a Start-menu
# shortcut, an uninstaller and an entry among the installed programs; the
# installed program starts and ends with "Exit"; the uninstaller (/S) then
# takes everything away again, and drive C is as before; its temporary copy
# of itself goes at the next restart.
#   installer.sh WINE_RUN STATE_DIR SETUP_EXE ZIP ARTIFACT_FOLDER
# shellcheck source=wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
[ $# -eq 5 ] || { echo "usage: $0 WINE_RUN STATE_DIR SETUP_EXE ZIP ARTIFACT_FOLDER" >&2; exit 2; }
setup=$(realpath -- "$3")
zip=$(realpath -- "$4")
wine_begin "$1" "$2" "$5"

# The .zip holds the program and its licence, the same ones the installer
# puts in place.
[ "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "LICENSE.txt brisvane.exe " ] ||
    e2e_fail "the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
unzip -q -d "$E2E_TMP/zip" "$zip"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisvane'
folder="$WINE_C/Program Files/Brisvane"
shortcut="$WINE_C/ProgramData/Microsoft/Windows/Start Menu/Programs/Brisvane.lnk"

# What drive C holds, but for the temporary folders and wine's own
# bookkeeping, which change as any program runs.
drive_c_files() {
    (cd "$WINE_C" && find . \( -path '*/Temp' -o -path './windows' \) -prune -o -print | LC_ALL=C sort)
}
registered() { "$WINE_RUN" "$WINE_STATE" reg query "$key" >/dev/null 2>&1; }

# A run before may have failed half-way; start from a prefix without Brisvane.
if [ -e "$folder/uninstall.exe" ]; then "$WINE_RUN" "$WINE_STATE" "$folder/uninstall.exe" /S || true; fi
e2e_wait_for "an earlier installation to be gone" test ! -e "$folder"
# An uninstaller's temporary copy goes at the next restart; so does any an
# earlier run left.
temp_copies() { find "$WINE_C/users" -path '*/Temp/~nsu*' -prune -print; }
"$WINE_RUN" "$WINE_STATE" wineboot --restart || e2e_fail "wine's restart ended with status $?"
temp_copies | xargs -r rm -rf --
rm -f "$shortcut"
"$WINE_RUN" "$WINE_STATE" reg delete "$key" /f >/dev/null 2>&1 || true
drive_c_files >"$E2E_ARTIFACTS/before.txt"

e2e_log "installing"
"$WINE_RUN" "$WINE_STATE" "$setup" /S || e2e_fail "the installer ended with status $?"
for file in brisvane.exe LICENSE.txt uninstall.exe; do
    [ -f "$folder/$file" ] || e2e_fail "the installer left no $file in Program Files\\Brisvane"
done
for file in brisvane.exe LICENSE.txt; do
    cmp -s "$folder/$file" "$E2E_TMP/zip/$file" || e2e_fail "the installed $file differs from the one in the zip"
done
grep -q 'GNU GENERAL PUBLIC LICENSE'$'\r''$' "$folder/LICENSE.txt" ||
    e2e_fail "LICENSE.txt is not the GPL with CR LF line ends"
[ -f "$shortcut" ] || e2e_fail "the installer made no Start-menu shortcut"
# A shell link keeps its target's path; wine writes it in the ANSI code page.
grep -qaF 'C:\Program Files\Brisvane\brisvane.exe' "$shortcut" ||
    e2e_fail "the Start-menu shortcut does not lead to the installed program"
registered || e2e_fail "the installer did not list Brisvane among the installed programs"
"$WINE_RUN" "$WINE_STATE" reg query "$key" >"$E2E_ARTIFACTS/uninstall-key.txt" 2>&1
# The maker as publisher, and the size of what was installed, in KiB.
value_of() { sed -n "s/^ *$1 *REG_[A-Z]* *//p" "$E2E_ARTIFACTS/uninstall-key.txt" | tr -d '\r'; }
[ "$(value_of Publisher)" = "Quillon Inc." ] ||
    e2e_fail "the uninstall entry's Publisher is \"$(value_of Publisher)\""
installed_kib=$(find "$folder" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
estimated_kib=$(($(value_of EstimatedSize)))
# Give or take a KiB per file, rounded on their own or as a sum.
((estimated_kib > 0 && estimated_kib >= installed_kib - 3 && estimated_kib <= installed_kib + 3)) ||
    e2e_fail "the uninstall entry's EstimatedSize is $estimated_kib KiB for $installed_kib KiB installed"

e2e_log "starting the installed program"
wine_start 'C:\Program Files\Brisvane\brisvane.exe'
e2e_wait_main_window
e2e_screenshot "$E2E_ARTIFACTS/installed-program.png"
e2e_click_main "${E2E_EXIT_AT[@]}"
e2e_expect_exit 0 "a click on Exit"

e2e_log "uninstalling"
# The uninstaller runs a copy of itself from the temporary folder, so that it
# can remove itself, and returns before that copy has finished.
"$WINE_RUN" "$WINE_STATE" "$folder/uninstall.exe" /S || e2e_fail "the uninstaller ended with status $?"
e2e_wait_for "the uninstaller to remove Program Files\\Brisvane" test ! -e "$folder"
[ ! -e "$shortcut" ] || e2e_fail "the uninstaller left the Start-menu shortcut"
! registered || e2e_fail "the uninstaller left Brisvane among the installed programs"
drive_c_files >"$E2E_ARTIFACTS/after.txt"
"$WINE_RUN" "$WINE_STATE" wineboot --restart || e2e_fail "wine's restart ended with status $?"
[ -z "$(temp_copies)" ] || e2e_fail "a restart leaves the uninstaller's temporary copy: $(temp_copies)"
diff "$E2E_ARTIFACTS/before.txt" "$E2E_ARTIFACTS/after.txt" >"$E2E_ARTIFACTS/left-over.txt" ||
    e2e_fail "drive C differs after uninstalling: $(cat "$E2E_ARTIFACTS/left-over.txt")"
e2e_pass
