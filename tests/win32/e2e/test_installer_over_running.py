# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installer and the uninstaller with a Brisvane running from Program
Files, under wine, which keeps a running program's file from being written
as Windows does: the installed brisvane.exe itself, which setup and the
uninstaller end through its quit request, and a stand-in (--standin) that
takes the installed brisvane.exe's place and runs as it: it holds the user's Brisvane mutex and pipe, records
"running", and "quit" as it ends on the quit request that the program takes
as its Exit, or "refused" when started with --refuse-quit.

Silently and interactively (the setup's pages driven with the keyboard, its
question answered "Yes"), setup ends the running program through its quit
request and puts the new brisvane.exe in place; with a program that will
not end, setup fails with status 2 and leaves it in place. The uninstaller
ends the running program and leaves nothing behind; with one that will not
end, it fails and keeps the program with its entry and its uninstaller."""

import filecmp
import os
import shutil
import subprocess
import zipfile

import pytest

from harness import MAIN_TITLE, fail, log, wait_for

KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisvane"
# The setup's window ("Brisvane 1.0 Setup: License Agreement" and so on) and
# its message boxes ("Brisvane 1.0 Setup").
SETUP_TITLE = "^Brisvane 1.0 Setup"


class Installation:
    """Program Files\\Brisvane in the scenario's wine prefix, with the
    stand-in running in brisvane.exe's place."""

    def __init__(self, wine, processes, sandbox, artifacts, setup, standin, fresh):
        self.wine = wine
        self.processes = processes
        self.sandbox = sandbox
        self.artifacts = artifacts
        self.setup = setup
        self.standin = standin
        self.fresh = fresh
        self.folder = os.path.join(wine.c, "Program Files", "Brisvane")
        self.program = os.path.join(self.folder, "brisvane.exe")
        self.shortcut = os.path.join(wine.c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                     "Programs", "Brisvane.lnk")
        self.running = None
        self.record = None

    def registered(self):
        return self.wine.run("reg", "query", KEY, check=False, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode == 0

    def remove(self):
        """No Brisvane installed, whatever an earlier run left."""
        if os.path.exists(os.path.join(self.folder, "uninstall.exe")):
            self.wine.run(os.path.join(self.folder, "uninstall.exe"), "/S", check=False)
            wait_for("an earlier installation to be gone", lambda: not os.path.exists(self.folder))
        shutil.rmtree(self.folder, ignore_errors=True)
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)
        self.wine.run("reg", "delete", KEY, "/f", check=False, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)

    def install(self):
        self.wine.run(self.setup, "/S")
        assert filecmp.cmp(self.program, self.fresh, shallow=False), "setup did not install brisvane.exe"

    def start_standin(self, name, *options):
        """Puts the stand-in in brisvane.exe's place and runs it from there."""
        shutil.copyfile(self.standin, self.program)
        self.record = os.path.join(self.sandbox.tmp, f"{name}.record")
        if os.path.exists(self.record):
            os.remove(self.record)
        self.running = self.processes.start(
            [self.wine.wine_run, self.wine.state, r"C:\Program Files\Brisvane\brisvane.exe",
             self.wine.path(self.record), *options],
            log_path=os.path.join(self.artifacts, f"{name}-standin.log"))
        wait_for("the stand-in to run", lambda: self.recorded() == ["running"] or self.ended())

    def recorded(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            return f.read().split()

    def ended(self):
        if self.running.poll() is not None:
            fail(f"the stand-in ended with status {self.running.returncode}, having recorded {self.recorded()}")
        return False

    def expect_ended_through_quit(self):
        wait_for("the running program to end", lambda: self.running.poll() is not None)
        assert self.recorded() == ["running", "quit"], f"the running program recorded {self.recorded()}"
        assert self.running.returncode == 0, f"the running program ended with status {self.running.returncode}"

    def end_refusing_standin(self):
        self.wine.run("taskkill", "/f", "/im", "brisvane.exe", check=False,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the refusing stand-in to be ended", lambda: self.running.poll() is not None)


@pytest.fixture
def installation(wine, desktop, processes, sandbox, artifacts, request):
    setup = os.path.realpath(request.config.getoption("--setup"))
    standin = os.path.realpath(request.config.getoption("--standin"))
    fresh = os.path.join(sandbox.tmp, "zip", "brisvane.exe")
    if not os.path.exists(fresh):
        zipfile.ZipFile(request.config.getoption("--zip")).extractall(os.path.dirname(fresh))
    found = Installation(wine, processes, sandbox, artifacts, setup, standin, fresh)
    found.remove()
    found.install()
    yield found
    if found.running is not None and found.running.poll() is None:
        found.end_refusing_standin()
    found.remove()


def test_silent_setup_ends_the_running_program_and_replaces_it(installation):
    installation.start_standin("silent-setup")
    log("installing over the running program")
    done = installation.wine.run(installation.setup, "/S", check=False)
    installation.expect_ended_through_quit()
    assert done.returncode == 0, f"setup ended with status {done.returncode}"
    assert filecmp.cmp(installation.program, installation.fresh, shallow=False), \
        "setup left the old brisvane.exe in place"


def test_silent_setup_fails_and_says_so_when_the_program_does_not_end(installation):
    installation.start_standin("silent-setup-refused", "--refuse-quit")
    log("installing over a running program that does not quit")
    done = installation.wine.run(installation.setup, "/S", check=False)
    assert "refused" in installation.recorded(), "setup did not ask the running program to quit"
    assert done.returncode == 2, f"setup ended with status {done.returncode}, the old program in place"
    assert filecmp.cmp(installation.program, installation.standin, shallow=False), \
        "setup changed brisvane.exe under the running program"
    assert installation.registered(), "setup took the uninstall entry away"


def test_interactive_setup_asks_then_ends_the_running_program(installation, desktop, processes, artifacts):
    installation.start_standin("interactive-setup")
    log("installing over the running program, interactively")
    setup = processes.start([installation.wine.wine_run, installation.wine.state, installation.setup],
                            log_path=os.path.join(artifacts, "interactive-setup.log"))

    try:
        drive_interactive_setup(installation, desktop, setup, artifacts)
    finally:
        processes.stop(setup)


def drive_interactive_setup(installation, desktop, setup, artifacts):
    def alive():
        if setup.poll() is not None:
            fail(f"setup ended with status {setup.returncode} before it was done")

    # The licence page ("Next"), then the folder page ("Install"), each by
    # its default button, each once its page is up: a busy machine may take
    # the second key before the page has changed.
    # By the page's own title: the window has the bare one for a moment
    # before its first page is in it, and a key then may end setup.
    window = desktop.wait_window(SETUP_TITLE + ": License Agreement$", "setup's licence page", alive=alive)
    desktop.activate(window)
    desktop.key("Return")
    window = desktop.wait_window(SETUP_TITLE + ": Installation Folder$", "setup's folder page",
                                 alive=alive)
    desktop.activate(window)
    desktop.key("Return")
    # The question, a second window with the setup's title, in front of it.
    wait_for("setup's question whether to end Brisvane",
             lambda: alive() or len(desktop.windows(SETUP_TITLE)) == 2)
    desktop.screenshot(os.path.join(artifacts, "interactive-setup-question.png"))
    assert installation.recorded() == ["running"], "setup ended the program before asking"
    desktop.key("Return")
    installation.expect_ended_through_quit()
    wait_for("setup to complete", lambda: alive() or filecmp.cmp(installation.program, installation.fresh,
                                                                    shallow=False))
    desktop.screenshot(os.path.join(artifacts, "interactive-setup-completed.png"))
    # "Close" on the finished page.
    window = desktop.wait_window(SETUP_TITLE + ": Completed$", "setup's last page")
    desktop.activate(window)
    desktop.key("Return")
    wait_for("setup to end", lambda: setup.poll() is not None)
    assert setup.returncode == 0, f"setup ended with status {setup.returncode}"
    assert filecmp.cmp(installation.program, installation.fresh, shallow=False), \
        "setup left the old brisvane.exe in place"


def test_silent_uninstall_ends_the_running_program_and_leaves_nothing(installation):
    installation.start_standin("silent-uninstall")
    log("uninstalling the running program")
    installation.wine.run(os.path.join(installation.folder, "uninstall.exe"), "/S")
    # The uninstaller returns at once and goes on as a copy of itself.
    installation.expect_ended_through_quit()
    wait_for("the uninstaller to remove Program Files\\Brisvane", lambda: not os.path.exists(installation.folder))
    assert not os.path.exists(installation.shortcut), "the uninstaller left the Start-menu shortcut"
    assert not installation.registered(), "the uninstaller left Brisvane among the installed programs"


def test_uninstall_fails_and_keeps_everything_when_the_program_does_not_end(installation):
    installation.start_standin("silent-uninstall-refused", "--refuse-quit")
    log("uninstalling a running program that does not quit")
    # Run in place (_?=), so that its status is the uninstaller's own.
    # The folder goes unquoted to the end of the command line, where the
    # uninstaller reads it: wine joins the two arguments with a space.
    done = installation.wine.run(os.path.join(installation.folder, "uninstall.exe"), "/S",
                                 r"_?=C:\Program", r"Files\Brisvane", check=False)
    assert "refused" in installation.recorded(), "the uninstaller did not ask the running program to quit"
    assert done.returncode == 2, (f"the uninstaller ended with status {done.returncode}; the program "
                                  f"{'is still' if os.path.isfile(installation.program) else 'is no longer'} "
                                  f"there, the stand-in recorded {installation.recorded()}")
    assert os.path.isfile(installation.program), "the uninstaller removed the running program"
    assert installation.registered(), "the uninstaller left brisvane.exe without its uninstall entry"
    assert os.path.isfile(installation.shortcut), "the uninstaller took the shortcut of the kept program"
    assert os.path.isfile(os.path.join(installation.folder, "uninstall.exe")), "the uninstaller removed itself"


def start_installed_program(installation, brisvane):
    """The installed brisvane.exe itself, marked as an older one by a byte
    more at its end (which Windows does not read), running."""
    with open(installation.program, "ab") as f:
        f.write(b"\0")
    brisvane.start(WINE_PROGRAM=r"C:\Program Files\Brisvane\brisvane.exe")
    return brisvane.wait_main_window()


def test_silent_setup_ends_the_real_program_through_its_quit_request(installation, brisvane, desktop):
    start_installed_program(installation, brisvane)
    log("installing over the running brisvane.exe")
    done = installation.wine.run(installation.setup, "/S", check=False)
    # Setup sends only the quit request: an end with status 0 is the program's Exit.
    brisvane.expect_exit(0, "setup's quit request", within=30)
    desktop.wait_window_gone(MAIN_TITLE, "the main window after setup's quit request")
    assert done.returncode == 0, f"setup ended with status {done.returncode}"
    assert filecmp.cmp(installation.program, installation.fresh, shallow=False), \
        "setup left the old brisvane.exe in place"


def test_silent_uninstall_ends_the_real_program_and_leaves_nothing(installation, brisvane, desktop):
    start_installed_program(installation, brisvane)
    log("uninstalling the running brisvane.exe")
    installation.wine.run(os.path.join(installation.folder, "uninstall.exe"), "/S")
    brisvane.expect_exit(0, "the uninstaller's quit request", within=30)
    wait_for("the uninstaller to remove Program Files\\Brisvane", lambda: not os.path.exists(installation.folder))
    assert not os.path.exists(installation.shortcut), "the uninstaller left the Start-menu shortcut"
    assert not installation.registered(), "the uninstaller left Brisvane among the installed programs"
