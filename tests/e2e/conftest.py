# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fixtures for the end-to-end scenarios: the built program driven as a user
drives it, on an X server of the scenario's own.

Each scenario is one test file, and ctest runs each as a pytest process of
its own (label e2e):

    python3 -m pytest -p no:cacheprovider tests/e2e/test_NAME.py \\
        --program build/app/brisvane --artifacts build/tests/e2e/NAME

The process ends with status 77 (a ctest skip) when every test was skipped,
which happens only when no X server can be started; a run that collects no
test ends with pytest's status 5 and so fails. Logs, screenshots and, on a
failure, the last screenshot and what was on screen stay in the artifact
folder.

Fixtures, the session-scoped ones shared by every test of the file; each
that starts something takes the desktop first, so that a missing X server
skips before anything else can fail:

artifacts, program (session)
    The folder given by --artifacts, emptied first, and the program given
    by --program.
processes (session)
    The scenario's background processes (harness.Processes), each stopped
    at the end, the last started first.
sandbox (session)
    A fresh temporary folder (in /var/tmp or E2E_TMPDIR: sandbox_parent)
    holding HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, the buses' sockets and
    the program's working directory (`work`), removed at the end
    (E2E_KEEP_TMP=1 keeps it). The process environment is pinned: C.UTF-8,
    UTC, Qt on xcb with no scaling, and session bus, system bus and sound
    server addresses that lead nowhere (so nothing is started on demand),
    until a fixture below starts real ones. `settings` is the program's
    settings folder.
desktop (session)
    Xvfb (1280 x 1024, on a free display) with openbox as window manager:
    window lookup by title, geometry, frame and state, clicks, typing and
    screenshots (harness.Desktop). Skips the test when no X server starts.
session_bus (session)
    A private D-Bus session bus, its address in DBUS_SESSION_BUS_ADDRESS;
    the accessibility bus launcher is activated on it when first asked.
    Programs started afterwards publish their accessibility tree.
accessible (session)
    The program's accessibility tree read through pyatspi in this process:
    one AT-SPI connection for the scenario (accessible_tree.AccessibleTree).
clock
    libfaketime's wall clock, moved by the test while the program runs
    (FakeClock); the monotonic clock stays real.
brisvane
    Starts the program (Brisvane) and drives its main window; what it types
    into the entry box it reads back before the next step (from the
    accessibility tree when the test takes `accessible`, else from the
    box's pixels). Every program it started is stopped at the end.
recorder
    Writes the script that stands in for the MP3 player, and saves it and a
    song in the settings (Recorder).
sound_server
    A PulseAudio server with one null sink, e2e, whose monitor can be
    recorded (SoundServer).
logind
    A private system bus with python3-dbusmock's logind on it (Logind).
notifications
    python3-dbusmock's notification_daemon on the session bus, with the
    calls it answered (Notifications). Takes session_bus.
other_window
    A plain X client of its own (xmessage) on screen and holding the focus,
    as a user working in another program has it (OtherWindow).
bells
    The X server's bells as xkbevd hears them, with the real time of each
    (Bells): the platform beep on X11 is the X bell.
weston
    weston 10 with its x11 backend in a window on the scenario's X server,
    and XWayland (Weston): a Wayland desktop whose X programs run on
    XWayland. Keys go to weston's window on the outer X server (weston's
    headless backend has no seat); its pointer follows the outer one only
    by relative moves, so buttons are pressed through the accessibility
    tree instead.
"""

import calendar
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from array import array
from math import sqrt

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
from harness import (ALERT_TITLE, BACK_AT, ENTRY_INSIDE, EXIT_AT, MAIN_TITLE, SET_ALARM_AT,  # noqa: E402
                     fail, tail, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP_STATUS = 77
# How many times a text is typed into the entry box before a wrong one it
# holds fails the scenario.
TYPING_ATTEMPTS = 3

# What the diagnosis of a failure reads.
_state = {}
_outcomes = {"passed": 0, "failed": 0, "skipped": 0}


def pytest_addoption(parser):
    group = parser.getgroup("brisvane end-to-end")
    group.addoption("--program", help="the program to drive")
    group.addoption("--artifacts", help="the folder for logs and screenshots")
    group.addoption("--shots", help="the folder scripts/screenshots.sh saves its pictures in")


# --- exit status and failure reports -------------------------------------------


def pytest_runtest_logreport(report):
    if report.skipped:
        _outcomes["skipped"] += 1
    elif report.failed:
        _outcomes["failed"] += 1
    elif report.when == "call":
        _outcomes["passed"] += 1


def pytest_sessionfinish(session, exitstatus):
    if (exitstatus == pytest.ExitCode.OK or exitstatus == SKIP_STATUS) and session.testscollected \
            and _outcomes["skipped"] and not _outcomes["passed"] and not _outcomes["failed"]:
        session.exitstatus = SKIP_STATUS


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    # Before the fixtures end the programs: what was on screen at the failure.
    if report.failed and report.when in ("setup", "call"):
        text = diagnose()
        if text:
            report.sections.append(("end-to-end diagnosis", text))
            artifacts = _state.get("artifacts")
            if artifacts:
                with open(os.path.join(artifacts, "failure.txt"), "a", encoding="utf-8") as f:
                    f.write(text + "\n")


def diagnose():
    lines = []
    desktop = _state.get("desktop")
    artifacts = _state.get("artifacts")
    if desktop is not None and desktop.conn is not None:
        shot = os.path.join(artifacts, "last-screenshot.png")
        try:
            desktop.screenshot(shot)
            lines.append(f"last screenshot: {shot}")
        except Exception as error:  # the X server may be gone
            lines.append(f"no last screenshot: {error}")
        try:
            shown, hidden = desktop.describe_windows(_state.get("program_name", ""))
            lines.append(f"windows on screen: {shown}")
            lines.append(f"windows not on screen: {hidden}")
        except Exception as error:
            lines.append(f"windows unknown: {error}")
        if desktop.wm is not None and desktop.wm.poll() is not None:
            lines.append("the window manager (openbox) has ended")
    tree = os.path.join(artifacts or "", "accessible-tree.txt")
    if _state.get("accessible") is not None and os.path.exists(tree) and os.path.getsize(tree) > 1:
        lines.append(f"last accessibility tree read: {tree}")
    program_log = _state.get("program_log")
    if program_log and os.path.exists(program_log) and os.path.getsize(program_log):
        lines.append(f"program output ({program_log}), last lines:")
        lines.extend("    " + line for line in tail(program_log).splitlines())
    return "\n".join(lines)


# --- the scenario's folders and environment ------------------------------------


@pytest.fixture(scope="session")
def artifacts(request):
    folder = request.config.getoption("--artifacts")
    if not folder:
        pytest.fail("--artifacts FOLDER is missing")
    folder = os.path.realpath(folder)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    harness.set_progress_log(os.path.join(folder, "progress.log"))
    _state["artifacts"] = folder
    return folder


@pytest.fixture(scope="session")
def program(request):
    path = request.config.getoption("--program")
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"the program {path} does not exist or is not executable")
    return os.path.realpath(path)


class Sandbox:
    def __init__(self, tmp):
        self.tmp = tmp
        self.home = os.path.join(tmp, "home")
        self.config = os.path.join(tmp, "config")
        self.runtime = os.path.join(tmp, "runtime")
        self.work = os.path.join(tmp, "work")
        self.settings = os.path.join(self.config, "brisvane")
        self.no_system_bus = "unix:path=" + os.path.join(tmp, "no-system-bus")
        self.no_session_bus = "unix:path=" + os.path.join(tmp, "no-session-bus")
        for folder in (self.home, self.config, self.runtime, self.work):
            os.makedirs(folder)
        os.chmod(self.runtime, 0o700)

    def pin_environment(self):
        """Nothing of the caller's desktop or locale may leak into a scenario.
        No system bus, so no real logind lock, and no sound server: the
        addresses lead nowhere, the PulseAudio client starts no server of its
        own and the sound goes to PulseAudio alone, never straight to a sound
        card. The logind and sound_server fixtures set real ones."""
        env = os.environ
        for name in ("LANGUAGE", "LC_TIME", "LC_MESSAGES", "WAYLAND_DISPLAY",
                     "SESSION_MANAGER", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE", "XAUTHORITY", "FAKETIME",
                     "FAKETIME_TIMESTAMP_FILE", "LD_PRELOAD", "PULSE_SINK", "PULSE_COOKIE",
                     "CANBERRA_DEVICE", "DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        client_config = os.path.join(self.tmp, "pulse-client.conf")
        with open(client_config, "w", encoding="utf-8") as f:
            f.write("autospawn = no\n")
        env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                   TZ="UTC", LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                   DBUS_SYSTEM_BUS_ADDRESS=self.no_system_bus, DBUS_SESSION_BUS_ADDRESS=self.no_session_bus,
                   PULSE_SERVER="unix:" + os.path.join(self.tmp, "no-sound-server"),
                   PULSE_CLIENTCONFIG=client_config, CANBERRA_DRIVER="pulse")
        time.tzset()

    def write_setting(self, name, value):
        harness.write_setting(self.settings, name, value)


@pytest.fixture(scope="session")
def processes():
    running = harness.Processes()
    yield running
    running.stop_all()


def sandbox_parent():
    """Where the sandboxes go: E2E_TMPDIR, else /var/tmp, else the temporary
    folder. The locators' directory list shows every folder along the
    working directory's path with its siblings, so a crowded /tmp (thousands
    of sockets other programs left) makes each read of the tree take
    seconds; /var/tmp is seldom crowded."""
    for folder in (os.environ.get("E2E_TMPDIR"), "/var/tmp"):
        if folder and os.path.isdir(folder) and os.access(folder, os.W_OK | os.X_OK):
            return folder
    return None


@pytest.fixture(scope="session")
def sandbox(artifacts, processes):
    name = os.path.basename(artifacts)
    tmp = tempfile.mkdtemp(prefix=f"brisvane-e2e-{name}.", dir=sandbox_parent())
    box = Sandbox(tmp)
    box.pin_environment()
    yield box
    if not os.environ.get("E2E_KEEP_TMP"):
        shutil.rmtree(tmp, ignore_errors=True)


@pytest.fixture(scope="session")
def desktop(sandbox, artifacts, processes):
    screen = harness.Desktop(artifacts, processes, sandbox.tmp)
    _state["desktop"] = screen
    why = screen.start_x()
    if why is not None:
        pytest.skip("no X server can be started: " + why)
    screen.start_window_manager()
    yield screen
    _state.pop("desktop", None)
    processes.stop(screen.wm)
    screen.conn.close()
    processes.stop(screen.xvfb)


def start_bus(processes, artifacts, log_name, what):
    """A dbus-daemon of the scenario's own; returns its address. A
    session-type bus serves as system bus too: its policy lets a mock own a
    system service's name."""
    daemon = harness.tool("dbus-daemon", "dbus-daemon")
    reader, writer = os.pipe()
    try:
        # Its socket in the sandbox, which goes with it, and not in /tmp.
        socket_folder = os.path.join(os.environ["XDG_RUNTIME_DIR"], "bus-" + log_name.split(".")[0])
        os.makedirs(socket_folder)
        proc = processes.start([daemon, "--session", "--nofork", f"--address=unix:dir={socket_folder}",
                                f"--print-address={writer}"],
                               log_path=os.path.join(artifacts, log_name), pass_fds=(writer,))
        os.close(writer)
        address = harness.read_line_from(reader, proc, harness.TIMEOUT, what)
    finally:
        os.close(reader)
    if not address:
        fail(f"no {what}: " + tail(os.path.join(artifacts, log_name), 3))
    return proc, address


@pytest.fixture(scope="session")
def session_bus(desktop, artifacts, processes):
    """The address of a private session bus, also in the environment."""
    proc, address = start_bus(processes, artifacts, "dbus.log", "private D-Bus session bus")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    # Programs started from now on publish their tree on it.
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    yield address
    # The accessibility bus launcher and registry end with the session bus.
    processes.stop(proc)


@pytest.fixture(scope="session")
def accessible(session_bus, desktop, artifacts, program):
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        fail("the accessibility bus is missing (package at-spi2-core)")
    from accessible_tree import AccessibleTree
    tree = AccessibleTree(os.path.basename(program), artifacts)
    _state["accessible"] = tree
    return tree


# --- the faked wall clock -------------------------------------------------------


class FakeClock:
    """The program runs under libfaketime with the offset from real time read
    from a file, so the test moves the wall clock while the program runs. The
    monotonic clock stays real, so Qt's 500 ms timer keeps its pace. A
    relative offset (not a start-at time) gives every process the same faked
    clock, also the recorder the program starts, which inherits it."""

    def __init__(self, tmp):
        # The thread-safe build: Qt runs threads of its own besides the GUI thread.
        found = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1") + glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
        if not found:
            fail("libfaketime is missing (package faketime)")
        self.library = found[0]
        self.file = os.path.join(tmp, "faketime.rc")
        self.offset = 0

    def set(self, when):
        """From now on the faked clock shows when ("YYYY-MM-DD hh:mm:ss",
        UTC) and runs on at the real pace."""
        target = calendar.timegm(time.strptime(when, "%Y-%m-%d %H:%M:%S"))
        self.offset = target - int(time.time())
        self._write()

    def advance(self, seconds):
        """The faked clock jumps forward."""
        self.offset += seconds
        self._write()

    def _write(self):
        with open(self.file + ".new", "w", encoding="utf-8") as f:
            f.write(f"{self.offset:+d}s\n")
        os.replace(self.file + ".new", self.file)

    @property
    def env(self):
        """The environment that puts a process on the faked clock."""
        return {"LD_PRELOAD": self.library, "FAKETIME_TIMESTAMP_FILE": self.file,
                "FAKETIME_NO_CACHE": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1", "NO_FAKE_STAT": "1"}

    def now(self):
        """The faked time of day as hh:mm:ss."""
        return time.strftime("%H:%M:%S", time.gmtime(time.time() + self.offset))


@pytest.fixture
def clock(sandbox):
    return FakeClock(sandbox.tmp)


# --- the program ----------------------------------------------------------------

class Brisvane:
    """Starts the program and drives its main window. The last started run is
    `proc`; `main` is the main window once wait_main_window has seen it."""

    def __init__(self, program, sandbox, desktop, clock, processes, artifacts, wrapper_env=None):
        self.program = program
        self.sandbox = sandbox
        self.desktop = desktop
        self.clock = clock
        self.processes = processes
        self.artifacts = artifacts
        self.log = os.path.join(artifacts, "brisvane.log")
        self.runs = []
        self.proc = None
        self.main = None
        self.menu_bar = 0
        # The accessibility tree when the scenario reads one (the fixture
        # sets it): then typed text is read back from it.
        self.accessible = None
        self._clipboard = None
        self.cwd = sandbox.work
        # QT_SCALE_FACTOR the program runs with: its client area is that many
        # times 225 px high.
        self.scale = 1
        open(self.log, "wb").close()
        _state["program_log"] = self.log
        _state["program_name"] = os.path.basename(program)

    def start(self, faked=False, argv=(), **env):
        """Starts the program in the working folder with the extra
        environment given (and the faked clock's when faked); a name given
        None is taken out of it. Its output goes to brisvane.log."""
        extra = dict(self.clock.env) if faked else {}
        extra.update(env)
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(f"--- start {time.strftime('%H:%M:%S')} "
                    + " ".join(f"{k}={v}" for k, v in extra.items()) + "\n")
        environment = dict(os.environ, **{k: v for k, v in extra.items() if v is not None})
        for name in (k for k, v in extra.items() if v is None):
            environment.pop(name, None)
        self.proc = self.processes.start([self.program, *argv], log_path=self.log, append=True,
                                         cwd=self.cwd, env=environment)
        self.runs.append(self.proc)
        return self.proc

    def running(self, proc=None):
        return (proc or self.proc).poll() is None

    def require_running(self):
        """Fails at once when the program has died, instead of waiting out a timeout."""
        if self.proc is not None and self.proc.poll() is not None:
            fail(f"the program ended unexpectedly with status {self.proc.returncode}")
        return True

    def expect_exit(self, status, what, within=3.0):
        try:
            got = self.proc.wait(within)
        except subprocess.TimeoutExpired:
            fail(f"the program still runs {within:g} s after {what}")
        if got != status:
            fail(f"the program ended with status {got} after {what}, expected {status}")

    def stop(self, proc=None):
        self.processes.stop(proc or self.proc)

    def cleanup(self):
        for proc in self.runs:
            self.processes.stop(proc)
        if self._clipboard is not None:
            self._clipboard.close()
        # A preloaded libfaketime keeps shared memory named after the process,
        # which a killed program leaves behind.
        for proc in self.runs:
            for leftover in (f"/dev/shm/faketime_shm_{proc.pid}", f"/dev/shm/sem.faketime_sem_{proc.pid}"):
                if os.path.exists(leftover):
                    os.remove(leftover)

    # windows

    def wait_window(self, pattern, what):
        return self.desktop.wait_window(pattern, what, alive=self.require_running)

    def wait_main_window(self):
        """Waits for the main window; sets main, main_x, main_y (its screen
        position) and menu_bar (the height of the menu bar above the 225 px
        client area)."""
        self.main = self.wait_window(MAIN_TITLE, "the main window")
        self.main_x, self.main_y, self.main_w, self.main_h = self.main.geometry()
        self.menu_bar = self.main_h - 225 * self.scale
        return self.main

    def click_main(self, x, y):
        """A click in the main window's client area, below the menu bar."""
        self.desktop.click(self.main, x, y + self.menu_bar)

    def set_alarm(self, text):
        """Types text into the entry box, which has the focus while the main
        window is active, keeps the option and clicks "Set Alarm" once the
        text is in the box."""
        self.desktop.activate(self.main)
        self.type_in_entry(text)
        self.click_main(*SET_ALARM_AT)

    def type_in_entry(self, text):
        """Types text into the entry box, which has the keyboard focus, and
        returns once the box holds exactly that. Keys reach a busy program
        late, a click may overtake them under wine, and a loaded wine may
        lose a key or its Shift, so the next step waits for the box's text:
        in the accessibility tree when the scenario reads one, else as the
        box copies it to the clipboard (Ctrl+A, Ctrl+C), with the text typed
        again over a wrong one."""
        if self.accessible is not None:
            self.desktop.type(text)
            from accessible_tree import quoted
            self.accessible.wait(f'text "Enter Alarm Time" = {quoted(text)} [',
                                 f"the typed {text!r} in the entry box")
            return
        # The box has the keyboard once its cursor shows: a key typed before
        # that, while the program is still taking the focus, is lost.
        if harness.ink_columns(self.entry_picture()) == 0:
            wait_for("the entry box's cursor to show", lambda: self.require_running() and
                     harness.ink_columns(self.entry_picture()) > 0)
        for attempt in range(1, TYPING_ATTEMPTS + 1):
            self.desktop.type(text)
            held = self.entry_text()
            if held == text:
                break
            if attempt == TYPING_ATTEMPTS:
                self.entry_picture().save(os.path.join(self.artifacts, "entry-typed.png"))
                fail(f"the entry box held {held!r} after typing {text!r} {attempt} times (entry-typed.png)")
            harness.log(f"the entry box holds {held!r} after typing {text!r} (attempt {attempt}):"
                        " typing it again over all of it")
            self.desktop.key("ctrl+a")  # what is typed next replaces it
        harness.log(f"{text!r} typed, and read back from the entry box")

    def entry_text(self):
        """The entry box's text, as it copies it to the clipboard. The keys
        are pressed again while no copy comes, since they may be lost too;
        the box is then left as it was, its text not selected."""
        clipboard = self.clipboard()
        takes = clipboard.taken_count()
        harness.press_until(self.desktop, ("ctrl+a", "ctrl+c"), "the entry box's copy to the clipboard",
                            lambda: self.require_running() and clipboard.taken_count() > takes)
        held = clipboard.text()
        harness.press_until(self.desktop, ("End",), "the entry box's text no longer selected",
                            lambda: self.require_running() and self._selection_pixels() == 0)
        return held

    def _selection_pixels(self):
        """How many pixels of the entry box show a selection: its highlight
        is the one colour there, the text and the cursor being black or
        grey on white."""
        picture = self.entry_picture()
        w, h = picture.size
        return harness.count_colour(picture, 0, 0, w, h, lambda r, g, b: max(r, g, b) - min(r, g, b) > 60)

    def clipboard(self):
        if self._clipboard is None:
            self._clipboard = harness.Clipboard(os.environ["DISPLAY"])
        return self._clipboard

    def entry_picture(self):
        """The inside of the entry box as the screen shows it."""
        x, y, w, h = (value * self.scale for value in ENTRY_INSIDE)
        return self.desktop.picture(self.main_x + x, self.main_y + self.menu_bar + y, w, h)

    def arm_and_go_back(self, text):
        """Arms text as set_alarm does, then closes the alert window that
        arming brings up with "Back", as a user who arms for the morning and
        goes back to work does."""
        self.set_alarm(text)
        alert = self.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
        self.desktop.click(alert, *BACK_AT)
        self.desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")

    def arm_before_six_thirty(self):
        """Starts the program at 6:29:40 by the faked clock, arms 6:30 and
        waits for the alert window, then moves the clock to 6:29:59, so that
        the ring comes about two real seconds later. Returns the alert window."""
        self.clock.set("2026-12-22 06:29:40")
        self.start(faked=True)
        self.wait_main_window()
        self.set_alarm("6:30")
        alert = self.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
        self.clock.set("2026-12-22 06:29:59")
        return alert

    def exit_program(self):
        """Ends the program as a user does: "Back" on the alert window when it
        is up, then "Exit". A program killed instead would stay registered on
        the accessibility bus and slow down the next one's start."""
        alert = self.desktop.find_window(ALERT_TITLE)
        if alert is not None:
            self.desktop.click(alert, *BACK_AT)
            self.desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
        self.click_main(*EXIT_AT)
        self.expect_exit(0, "a click on Exit")


@pytest.fixture
def brisvane(program, sandbox, desktop, clock, processes, artifacts, request):
    driver = Brisvane(program, sandbox, desktop, clock, processes, artifacts)
    if "accessible" in request.fixturenames:
        driver.accessible = request.getfixturevalue("accessible")
        driver.accessible.alive = driver.require_running
    yield driver
    driver.cleanup()


# --- the recorder that stands in for the MP3 player -----------------------------


class Recorder:
    def __init__(self, sandbox):
        self.sandbox = sandbox

    @staticmethod
    def make(folder, name, log_path):
        """An executable folder/name that appends one block per launch to
        log_path: its argument count, each argument, its working directory and
        the time of day its (possibly faked) clock shows."""
        path = os.path.join(os.fsencode(folder) if isinstance(folder, bytes) else folder, name)
        text = ("#!/bin/bash\n"
                "# Stands in for an MP3 player: notes how it was started, then ends.\n"
                'block="launch\nargc $#\n"\n'
                'for argument in "$@"; do block+="arg $argument\n"; done\n'
                'block+="cwd $(pwd -P)\ntime $(date +%T)\nend\n"\n'
                f"printf '%s' \"$block\" >>'{log_path}'\n")
        harness.make_executable(path, text)
        return path

    def save_with_song(self, folder, song, log_path):
        """The recorder as folder/recorder, logging to log_path, saved as the
        player, and a small file song saved as the song."""
        self.make(folder, "recorder", log_path)
        os.makedirs(os.path.dirname(song), exist_ok=True)
        with open(song, "wb") as f:
            f.write(b"ID3")
        self.sandbox.write_setting("mp3song.txt", song)
        self.sandbox.write_setting("mp3loc.txt", os.path.join(folder, "recorder"))
        self.sandbox.write_setting("mp3dir.txt", folder + "/")
        self.sandbox.write_setting("mp3file.txt", "recorder")

    def save_stamp(self, stamps):
        """A stand-in player that notes the faked wall clock in nanoseconds as
        soon as it starts (a plain shell keeps its start-up short), saved as
        the player."""
        folder = os.path.join(self.sandbox.tmp, "player")
        harness.make_executable(os.path.join(folder, "stamp"), f"#!/bin/sh\ndate +%s%N >>'{stamps}'\n")
        self.sandbox.write_setting("mp3song.txt", os.path.join(self.sandbox.tmp, "song.mp3"))
        self.sandbox.write_setting("mp3loc.txt", os.path.join(folder, "stamp"))
        self.sandbox.write_setting("mp3dir.txt", folder + "/")
        self.sandbox.write_setting("mp3file.txt", "stamp")

    @staticmethod
    def launches(log_path):
        """The number of completed launches in a recorder log."""
        if not os.path.exists(log_path):
            return 0
        with open(log_path, "rb") as f:
            return f.read().split(b"\n").count(b"end")


@pytest.fixture
def recorder(sandbox):
    return Recorder(sandbox)


# --- sound --------------------------------------------------------------------


class SoundServer:
    """A PulseAudio server of the scenario's own: no hardware, one null sink
    named e2e, whose monitor source carries what the program plays. It stays
    up with no client, and programs started afterwards reach it by
    PULSE_SERVER."""

    RATE = 44100

    def __init__(self, sandbox, artifacts, processes):
        for name in ("pulseaudio", "pactl", "parec"):
            harness.tool(name, "pulseaudio and pulseaudio-utils")
        self.artifacts = artifacts
        self.processes = processes
        socket = os.path.join(sandbox.tmp, "pulse", "native")
        os.makedirs(os.path.dirname(socket), exist_ok=True)
        self.log = os.path.join(artifacts, "pulseaudio.log")
        # As root, PulseAudio warns that it is meant for a user; it runs all the same.
        self.proc = processes.start(
            ["pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--exit-idle-time=-1",
             "--log-target=stderr", "-L", f"module-null-sink sink_name=e2e rate={self.RATE}",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1"], log_path=self.log)
        os.environ["PULSE_SERVER"] = "unix:" + socket
        self.recording = None

        def answers():
            if self.proc.poll() is not None:
                fail("pulseaudio ended at once: " + tail(self.log, 3))
            return subprocess.run(["pactl", "info"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0

        wait_for("the sound server to answer", answers)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], capture_output=True, text=True).stdout

    def record(self, path):
        """Records the null sink's monitor into path, raw 16-bit stereo, until
        stop_recording. Returns once sound data flows (an idle null sink may
        first finish a long block), with the real time (time.time()) the
        recording's first sample stands for."""
        self.recording = self.processes.start(
            ["parec", "--device=e2e.monitor", "--format=s16le", f"--rate={self.RATE}", "--channels=2",
             "--latency-msec=20"], log_path=os.path.join(self.artifacts, "parec.log"), stdout_path=path)
        return wait_for("the recording to start", lambda: self._recording_started(path))

    def _recording_started(self, path):
        if self.recording.poll() is not None:
            fail("parec ended at once")
        size = os.path.getsize(path)
        # Four bytes a sample frame.
        return time.time() - size / 4 / self.RATE if size else None

    def stop_recording(self):
        self.processes.stop(self.recording)

    def level(self, path, start, length):
        """The RMS amplitude (0 to 1) of the recording from start for length seconds."""
        with open(path, "rb") as f:
            f.seek(int(start * self.RATE) * 4)
            samples = array("h", f.read(int(length * self.RATE) * 4))
        if sys.byteorder != "little":
            samples.byteswap()
        if not samples:
            return 0.0
        return sqrt(sum(s * s for s in samples) / len(samples)) / 32768


@pytest.fixture
def sound_server(desktop, sandbox, artifacts, processes):
    return SoundServer(sandbox, artifacts, processes)


# --- a system bus with logind -------------------------------------------------


class Logind:
    """A private bus given to programs started afterwards as their system
    bus, with python3-dbusmock's logind on it. Every call the mock answers
    goes to logind.log in the artifact folder (`log`)."""

    def __init__(self, artifacts, processes):
        _, self.address = start_bus(processes, artifacts, "system-bus.log", "private system bus")
        os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = self.address
        self.log = os.path.join(artifacts, "logind.log")
        self.proc = processes.start([sys.executable, "-m", "dbusmock", "--system", "--template", "logind",
                                     "--logfile", self.log], log_path=os.path.join(artifacts, "logind.out"))
        import dbus
        self.bus = dbus.bus.BusConnection(self.address)

        def up():
            if self.proc.poll() is not None:
                fail("the mock logind ended at once: " + tail(os.path.join(artifacts, "logind.out"), 3))
            try:
                self.inhibitors()
                return True
            except Exception:
                return False

        wait_for("the mock logind on the private system bus", up)

    def manager(self):
        import dbus
        return dbus.Interface(self.bus.get_object("org.freedesktop.login1", "/org/freedesktop/login1"),
                              "org.freedesktop.login1.Manager")

    def inhibitors(self):
        """The locks the mock holds: (what, who, why, mode) each."""
        return [tuple(str(field) for field in lock[:4]) for lock in self.manager().ListInhibitors()]

    def calls(self, method):
        """How many calls of method the mock answered."""
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return sum(1 for line in f if f" {method} " in line)

    def logged(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()


@pytest.fixture
def logind(desktop, artifacts, processes):
    if subprocess.run([sys.executable, "-c", "import dbusmock"]).returncode != 0:
        fail("dbusmock is missing (package python3-dbusmock)")
    return Logind(artifacts, processes)


# --- helpers for the scenarios ------------------------------------------------


def grep(pattern, text):
    return re.search(pattern, text, re.MULTILINE) is not None


# --- the desktop around the program -------------------------------------------


class Notifications:
    """python3-dbusmock's notification_daemon template on the scenario's
    session bus. calls(method) lists the arguments of each call it answered,
    as Python values."""

    def __init__(self, address, artifacts, processes):
        import dbus
        self.proc = processes.start([sys.executable, "-m", "dbusmock", "--session", "--template",
                                     "notification_daemon"],
                                    log_path=os.path.join(artifacts, "notifications.out"))
        self.bus = dbus.bus.BusConnection(address)

        def up():
            if self.proc.poll() is not None:
                fail("the mock notification server ended at once: "
                     + tail(os.path.join(artifacts, "notifications.out"), 3))
            return self.bus.name_has_owner("org.freedesktop.Notifications")

        wait_for("the mock notification server on the session bus", up)
        self.mock = dbus.Interface(self.bus.get_object("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications"),
                                   "org.freedesktop.DBus.Mock")

    def calls(self, method):
        return [[_plain(arg) for arg in args] for _, name, args in self.mock.GetCalls() if name == method]


def _plain(value):
    """A D-Bus value as the plain Python value it stands for."""
    import dbus
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): _plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, list, tuple)):
        return [_plain(v) for v in value]
    if isinstance(value, dbus.String):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    return value


@pytest.fixture
def notifications(session_bus, artifacts, processes):
    return Notifications(session_bus, artifacts, processes)


class OtherWindow:
    TITLE = "^another program$"

    def __init__(self, desktop, processes, artifacts):
        self.desktop = desktop
        xmessage = harness.tool("xmessage", "x11-utils")
        self.proc = processes.start([xmessage, "-title", "another program", "-geometry", "400x200+40+40",
                                     "Someone at work in another program"],
                                    log_path=os.path.join(artifacts, "xmessage.log"))
        self.window = desktop.wait_window(self.TITLE, "the other program's window")

    def focus(self):
        """Gives it the focus, and waits until the window manager says so."""
        self.desktop.activate(self.window)
        wait_for("the other program's window to be active",
                 lambda: self.desktop.active_window() == self.window.id)


@pytest.fixture
def other_window(desktop, processes, artifacts):
    window = OtherWindow(desktop, processes, artifacts)
    window.focus()
    return window


class Bells:
    """xkbevd, the X keyboard extension's event daemon, runs a command at
    each bell the X server rings: here one that notes the real time."""

    def __init__(self, sandbox, artifacts, processes):
        xkbevd = harness.tool("xkbevd", "x11-xkb-utils")
        self.file = os.path.join(sandbox.tmp, "bells")
        config = os.path.join(sandbox.tmp, "xkbevd.cf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f'Bell() shell "date +%s%N >>{self.file}"\n')
        self.log = os.path.join(artifacts, "xkbevd.log")
        self.proc = processes.start([xkbevd, "-cfg", config, "-v"], log_path=self.log)
        # xkbevd hears a bell of its own as it starts: from then on it listens.
        wait_for("xkbevd to hear its own first bell", self._all)

    def _all(self):
        if self.proc.poll() is not None:
            fail("xkbevd ended at once: " + tail(self.log, 3))
        if not os.path.exists(self.file):
            return []
        with open(self.file, encoding="utf-8") as f:
            return [int(line) / 1e9 for line in f if line.strip()]

    def times(self):
        """The real times (as time.time()) of the bells since xkbevd's own."""
        return self._all()[1:]


@pytest.fixture
def bells(desktop, sandbox, artifacts, processes):
    return Bells(sandbox, artifacts, processes)


class Weston:
    """weston in a window of the outer X server, with XWayland. `xwayland` is
    a harness.Desktop for XWayland's display: its windows, their geometry
    and state, as weston's own window manager has them. Weston's window on
    the outer server shows the output 1:1."""

    WIDTH, HEIGHT = 1024, 768
    SOCKET = "wayland-e2e"

    def __init__(self, desktop, sandbox, artifacts, processes):
        weston = harness.tool("weston", "weston")
        harness.tool("Xwayland", "xwayland")
        self.desktop = desktop
        self.log = os.path.join(artifacts, "weston.log")
        # No panel: nothing but the program's windows on the output.
        config = os.path.join(sandbox.tmp, "weston.ini")
        with open(config, "w", encoding="utf-8") as f:
            f.write("[shell]\npanel-position=none\n")
        self.proc = processes.start(
            # Pixman draws the output on the processor, lighter than GL on
            # a software renderer beside the other scenarios.
            [weston, f"--config={config}", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
             f"--socket={self.SOCKET}",
             f"--width={self.WIDTH}", f"--height={self.HEIGHT}", "--idle-time=0", f"--log={self.log}"],
            log_path=os.path.join(artifacts, "weston.out"))

        def listening():
            if self.proc.poll() is not None:
                fail("weston ended at once: " + tail(self.log, 5))
            found = re.search(r"xserver listening on display (:[0-9]+)", tail(self.log, 200))
            return found and os.path.exists(os.path.join(sandbox.runtime, self.SOCKET)) and found.group(1)

        self.display = wait_for("weston and its XWayland display", listening)
        self.window = desktop.wait_window("^Weston Compositor", "weston's window on the X server")
        # XWayland starts when its first client comes; this one is the harness.
        self.xwayland = harness.Desktop(artifacts, processes, sandbox.tmp)
        from Xlib import display as xdisplay
        self.xwayland.conn = wait_for("XWayland to take a client", lambda: _connect(xdisplay, self.display))
        self.xwayland.root = self.xwayland.conn.screen().root
        # XWayland repeats a key weston holds down, as an X server does.
        harness.no_key_repeat(self.xwayland.conn)
        harness.log(f"weston with XWayland on {self.display}")

    @property
    def env(self):
        """A program's environment on this Wayland desktop."""
        return {"DISPLAY": self.display, "WAYLAND_DISPLAY": self.SOCKET, "XDG_SESSION_TYPE": "wayland"}

    def origin(self):
        x, y, _, _ = self.window.geometry()
        return x, y

    def activate(self, window):
        """Asks weston's window manager to give the window the keyboard focus
        (_NET_ACTIVE_WINDOW on XWayland), and waits until it has."""
        done = subprocess.run(["xdotool", "windowactivate", str(window.id)],
                              env=dict(os.environ, DISPLAY=self.display),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=10)
        if done.returncode != 0:
            fail(f"could not activate {window} on XWayland: {done.stderr.decode(errors='replace')}")
        wait_for(f"{window} to be XWayland's active window", lambda: self.xwayland.active_window() == window.id)

    def screenshot(self):
        """weston's output, as the outer server shows it."""
        ox, oy = self.origin()
        return self.desktop.screenshot().crop((ox, oy, ox + self.WIDTH, oy + self.HEIGHT))


def _connect(xdisplay, name):
    """A connection without extensions: python-xlib keeps one table of
    extension events for every connection of the process, and a second
    server that numbers its RANDR events otherwise breaks it (TypeError)."""
    import Xlib.error
    import Xlib.ext
    extensions = Xlib.ext.__extensions__
    Xlib.ext.__extensions__ = []
    try:
        return xdisplay.Display(name)
    except (OSError, Xlib.error.DisplayError, Xlib.error.ConnectionClosedError):
        return None
    finally:
        Xlib.ext.__extensions__ = extensions


@pytest.fixture
def weston(desktop, sandbox, artifacts, processes):
    return Weston(desktop, sandbox, artifacts, processes)



# --- the user's service manager -----------------------------------------------


# What python3-dbusmock's systemd template lacks for transient units, added
# to the mock as the service manager behaves: a unit is loaded from
# StartTransientUnit (with its auxiliary units) until StopUnit, or until its
# timer elapses (RemainAfterElapse=false); a name already loaded is refused
# with UnitExists, a StopUnit of a unit not loaded with NoSuchUnit; each job
# ends "done" by JobRemoved after the reply.
_SYSTEMD_JOB = """
from gi.repository import GLib
self.next_job_id += 1
job = self.next_job_id
path = '/org/freedesktop/systemd1/job/%d' % job
GLib.idle_add(lambda m=self, j=job, p=path, n=name: m.EmitSignal(
    'org.freedesktop.systemd1.Manager', 'JobRemoved', 'uoss', [j, p, n, 'done']) and False)
ret = path
"""

_SYSTEMD_METHODS = {
    "StartTransientUnit": ("ssa(sv)a(sa(sv))", "o", """
name = str(args[0])
loaded = self.__dict__.setdefault('transient', {})
if name in loaded:
    raise dbus.exceptions.DBusException('Unit %s was already loaded or has a fragment file.' % name,
                                        name='org.freedesktop.systemd1.UnitExists')
calendar = [str(value) for key, value in args[2] if str(key) == 'OnCalendar']
loaded[name] = (calendar[0] if calendar else '', [str(unit[0]) for unit in args[3]])
""" + _SYSTEMD_JOB),
    "StopUnit": ("ss", "o", """
name = str(args[0])
loaded = self.__dict__.setdefault('transient', {})
if name not in loaded:
    raise dbus.exceptions.DBusException('Unit %s not loaded.' % name,
                                        name='org.freedesktop.systemd1.NoSuchUnit')
del loaded[name]
""" + _SYSTEMD_JOB),
}

_SYSTEMD_MOCK_METHODS = {
    # The loaded transient units, each with its OnCalendar ('' for none) and
    # its auxiliary units.
    "LoadedUnits": ("", "a(ssas)", """
ret = [(name, calendar, aux) for name, (calendar, aux) in self.__dict__.get('transient', {}).items()]
"""),
    # The timers due by args[0] ('YYYY-MM-DD hh:mm:ss UTC') elapse and unload.
    "ElapseTimers": ("s", "", """
loaded = self.__dict__.setdefault('transient', {})
for name in list(loaded):
    if loaded[name][0] and loaded[name][0] <= str(args[0]):
        del loaded[name]
"""),
}


class Systemd:
    """python3-dbusmock's systemd template on the scenario's session bus, as
    the user's service manager, with transient units (above). units() lists
    the loaded ones as {name: OnCalendar} (their auxiliary units with
    auxiliary(name)); calls(method) the arguments of
    each call it answered, as Python values; refuse() makes every later
    StartTransientUnit fail with the error given."""

    NAME = "org.freedesktop.systemd1"

    def __init__(self, address, artifacts, processes):
        import dbus
        self.log = os.path.join(artifacts, "systemd.log")
        self.proc = processes.start([sys.executable, "-m", "dbusmock", "--session", "--template", "systemd",
                                     "--logfile", self.log], log_path=os.path.join(artifacts, "systemd.out"))
        self.bus = dbus.bus.BusConnection(address)

        def up():
            if self.proc.poll() is not None:
                fail("the mock systemd ended at once: " + tail(os.path.join(artifacts, "systemd.out"), 3))
            return self.bus.name_has_owner(self.NAME)

        wait_for("the mock systemd on the session bus", up)
        self.mock = dbus.Interface(self.bus.get_object(self.NAME, "/org/freedesktop/systemd1"),
                                   "org.freedesktop.DBus.Mock")
        for method, (in_sig, out_sig, code) in _SYSTEMD_METHODS.items():
            self.mock.AddMethod("org.freedesktop.systemd1.Manager", method, in_sig, out_sig, code)
        for method, (in_sig, out_sig, code) in _SYSTEMD_MOCK_METHODS.items():
            self.mock.AddMethod("org.freedesktop.DBus.Mock", method, in_sig, out_sig, code)

    def units(self):
        return {str(name): str(calendar) for name, calendar, _ in self.mock.LoadedUnits()}

    def auxiliary(self, unit):
        return [[str(a) for a in aux] for name, _, aux in self.mock.LoadedUnits() if str(name) == unit]

    def elapse(self, calendar):
        self.mock.ElapseTimers(calendar)

    def calls(self, method):
        return [[_plain(arg) for arg in args] for _, name, args in self.mock.GetCalls() if name == method]

    def refuse(self, error, text):
        self.mock.AddMethod("org.freedesktop.systemd1.Manager", "StartTransientUnit", "ssa(sv)a(sa(sv))", "o",
                            f"raise dbus.exceptions.DBusException({text!r}, name={error!r})")


@pytest.fixture
def systemd(session_bus, artifacts, processes):
    # Gone with its test, so that the next test's mock can take the name.
    manager = Systemd(session_bus, artifacts, processes)
    yield manager
    processes.stop(manager.proc)


def bus_daemon(processes, address):
    """The scenario's dbus-daemon (start_bus) that serves address."""
    for proc in processes.running:
        folder = next((a.split("unix:dir=", 1)[1] for a in proc.args if "unix:dir=" in str(a)), None)
        if folder and address.startswith("unix:path=" + folder + "/"):
            return proc
    fail(f"no bus daemon of the scenario's serves {address}")
