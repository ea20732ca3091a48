# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installer as a Windows user's administrator runs it, silently (/S),
under wine: brisvane.exe lands under Program Files with a Start-menu
shortcut, an uninstaller and an entry among the installed programs; the
installed program starts and ends with "Exit"; the uninstaller (/S) then
takes everything away again, and drive C is as before; its temporary copy of
itself goes at the next restart."""

import difflib
import filecmp
import glob
import os
import re
import shutil
import subprocess
import zipfile

from harness import EXIT_AT, Failure, fail, log, wait_for

KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisvane"


def test_installer(wine, brisvane, desktop, request, sandbox, artifacts):
    setup = os.path.realpath(request.config.getoption("--setup"))
    package = zipfile.ZipFile(request.config.getoption("--zip"))
    folder = os.path.join(wine.c, "Program Files", "Brisvane")
    shortcut = os.path.join(wine.c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Brisvane.lnk")

    # The .zip holds the program and its licence, the same ones the installer
    # puts in place.
    assert sorted(package.namelist()) == ["LICENSE.txt", "brisvane.exe"], f"the zip holds {package.namelist()}"
    unpacked = os.path.join(sandbox.tmp, "zip")
    package.extractall(unpacked)

    def drive_c_files():
        """What drive C holds, but for the temporary folders and wine's own
        bookkeeping, which change as any program runs."""
        found = []
        for root, dirs, names in os.walk(wine.c):
            relative = os.path.relpath(root, wine.c)
            dirs[:] = [d for d in dirs if d != "Temp" and not (relative == "." and d == "windows")]
            found += [os.path.normpath(os.path.join(relative, name)) for name in dirs + names]
        return sorted(found)

    def registered():
        return wine.run("reg", "query", KEY, check=False, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode == 0

    def temp_copies():
        """The uninstaller's temporary copies of itself."""
        return glob.glob(os.path.join(wine.c, "users", "*", "**", "Temp", "~nsu*"), recursive=True)

    # A run before may have failed half-way; start from a prefix without Brisvane.
    if os.path.exists(os.path.join(folder, "uninstall.exe")):
        wine.run(os.path.join(folder, "uninstall.exe"), "/S", check=False)
    wait_for("an earlier installation to be gone", lambda: not os.path.exists(folder))
    # An uninstaller's temporary copy goes at the next restart; so does any an
    # earlier run left.
    wine.run("wineboot", "--restart")
    for leftover in temp_copies():
        shutil.rmtree(leftover, ignore_errors=True)
    if os.path.exists(shortcut):
        os.remove(shortcut)
    wine.run("reg", "delete", KEY, "/f", check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    before = drive_c_files()
    with open(os.path.join(artifacts, "before.txt"), "w") as f:
        f.write("\n".join(before) + "\n")

    log("installing")
    wine.run(setup, "/S")
    for name in ("brisvane.exe", "LICENSE.txt", "uninstall.exe"):
        assert os.path.isfile(os.path.join(folder, name)), f"the installer left no {name} in Program Files\\Brisvane"
    for name in ("brisvane.exe", "LICENSE.txt"):
        assert filecmp.cmp(os.path.join(folder, name), os.path.join(unpacked, name), shallow=False), \
            f"the installed {name} differs from the one in the zip"
    assert re.search(rb"GNU GENERAL PUBLIC LICENSE\r$", open(os.path.join(folder, "LICENSE.txt"), "rb").read(),
                     re.MULTILINE), "LICENSE.txt is not the GPL with CR LF line ends"
    assert os.path.isfile(shortcut), "the installer made no Start-menu shortcut"
    # A shell link keeps its target's path; wine writes it in the ANSI code page.
    assert rb"C:\Program Files\Brisvane\brisvane.exe" in open(shortcut, "rb").read(), \
        "the Start-menu shortcut does not lead to the installed program"
    assert registered(), "the installer did not list Brisvane among the installed programs"
    key = wine.run("reg", "query", KEY, stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode(
        "utf-8", "replace")
    with open(os.path.join(artifacts, "uninstall-key.txt"), "w") as f:
        f.write(key)

    def value_of(name):
        found = re.search(rf"^ *{name} *REG_[A-Z]* *(.*?)\r?$", key, re.MULTILINE)
        return found.group(1) if found else ""

    # The maker as publisher, and the size of what was installed, in KiB.
    assert value_of("Publisher") == "The Brisvane developers", f'the uninstall entry\'s Publisher is "{value_of("Publisher")}"'
    installed_kib = sum(os.path.getsize(os.path.join(root, name))
                        for root, _, names in os.walk(folder) for name in names) // 1024
    estimated_kib = int(value_of("EstimatedSize") or "0", 0)
    # Give or take a KiB per file, rounded on their own or as a sum.
    assert 0 < estimated_kib and installed_kib - 3 <= estimated_kib <= installed_kib + 3, \
        f"the uninstall entry's EstimatedSize is {estimated_kib} KiB for {installed_kib} KiB installed"

    log("starting the installed program")
    brisvane.start(WINE_PROGRAM=r"C:\Program Files\Brisvane\brisvane.exe")
    brisvane.wait_main_window()
    desktop.screenshot(os.path.join(artifacts, "installed-program.png"))
    brisvane.click_main(*EXIT_AT)
    brisvane.expect_exit(0, "a click on Exit")

    log("uninstalling")
    # The uninstaller runs a copy of itself from the temporary folder, so that
    # it can remove itself, and returns before that copy has finished.
    wine.run(os.path.join(folder, "uninstall.exe"), "/S")
    try:
        wait_for("the uninstaller to remove Program Files\\Brisvane", lambda: not os.path.exists(folder))
    except Failure:
        left = sorted(os.path.relpath(os.path.join(root, name), folder)
                      for root, _, names in os.walk(folder) for name in names)
        fail(f"the uninstaller left Program Files\\Brisvane holding {left}")
    assert not os.path.exists(shortcut), "the uninstaller left the Start-menu shortcut"
    assert not registered(), "the uninstaller left Brisvane among the installed programs"
    after = drive_c_files()
    with open(os.path.join(artifacts, "after.txt"), "w") as f:
        f.write("\n".join(after) + "\n")
    wine.run("wineboot", "--restart")
    assert not temp_copies(), f"a restart leaves the uninstaller's temporary copy: {temp_copies()}"
    assert before == after, "drive C differs after uninstalling:\n" + "\n".join(
        difflib.unified_diff(before, after, "before", "after", lineterm=""))
