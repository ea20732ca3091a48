# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The machinery under the end-to-end fixtures (conftest.py): processes of the
scenario's own, its X server and window manager, the windows as the X server
has them, keyboard and mouse through xdotool, screenshots, and waits.

Everything here runs in the test process, which is the scenario: one pytest
process per scenario, so the process-wide environment is the scenario's.
"""

import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror

# The screen's size; scripts/screenshots.sh makes it larger for a scaled program.
SCREEN_WIDTH = int(os.environ.get("E2E_SCREEN_WIDTH", "1280"))
SCREEN_HEIGHT = int(os.environ.get("E2E_SCREEN_HEIGHT", "1024"))
# How long a window, a file or a process end may take to appear under load.
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "15"))
# The pace of polled waits.
POLL = 0.05
# This folder, the scenarios' own.
HERE = os.path.dirname(os.path.abspath(__file__))

# The main window's controls by the centres of their rectangles, in pixels of
# the client area below the menu bar.
EXIT_AT = (68, 190)        # "Exit", 57 x 28 at 40,176
SET_ALARM_AT = (253, 191)  # "Set Alarm", 122 x 30 at 192,176
PM_AT = (292, 140)         # "PM", 41 x 25 at 272,128
# The entry box, 105 x 24 at 208,56: its inside, clear of its frame.
ENTRY_INSIDE = (211, 59, 99, 18)
# "Back" on the alert window, 72 x 29 at 360,488 of its client area.
BACK_AT = (396, 502)
MAIN_TITLE = "^Brisvane $"
ALERT_TITLE = "^Full Screen Alert $"
MESSAGE_TITLE = r"^Brisvane V 1\.0$"

_started = time.monotonic()
_progress = None  # the artifact folder's progress.log, once there is one


class Failure(AssertionError):
    """A scenario's failure, with what it waited for or found."""


def fail(message):
    __tracebackhide__ = True
    raise Failure(message)


def log(message):
    """A progress note, with the seconds since the scenario started."""
    line = f"[+{time.monotonic() - _started:.3f}s] {message}"
    print(line, file=sys.stderr)
    if _progress is not None:
        with open(_progress, "a", encoding="utf-8") as out:
            out.write(line + "\n")


def set_progress_log(path):
    global _progress
    _progress = path


# Called before each poll: the AT-SPI reader hands pending events to its
# cache here.
before_poll = []


def wait_for(what, predicate, timeout=None):
    """Runs predicate until it returns something true, for at most timeout
    seconds (TIMEOUT by default), and returns that; then fails, naming what
    it waited for. A predicate may fail at once itself (a program that died)."""
    __tracebackhide__ = True
    timeout = TIMEOUT if timeout is None else timeout
    deadline = time.monotonic() + timeout
    while True:
        for hook in before_poll:
            hook()
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"waited {timeout:g} s for {what}")
        time.sleep(POLL)


def press_until(desktop, keys, what, done):
    """Presses keys until done() is true: again each time a share of the
    deadline passes without it, since a loaded wine may lose a key."""
    __tracebackhide__ = True
    deadline = time.monotonic() + TIMEOUT
    while True:
        desktop.key(*keys)
        try:
            return wait_for(what, done, timeout=min(TIMEOUT / 3, max(deadline - time.monotonic(), POLL)))
        except Failure:
            if time.monotonic() > deadline:
                raise
            log(f"pressed {' '.join(keys)} again: no sign yet of {what}")


def tool(name, package):
    """The path of a program the scenario needs; fails naming its package."""
    path = shutil.which(name)
    if path is None:
        fail(f"{name} is missing (package {package}); scripts/packages.sh lists what the e2e tests need")
    return path


# --- processes ----------------------------------------------------------------


class Processes:
    """The scenario's own background processes, stopped in reverse order."""

    def __init__(self):
        self.running = []

    def start(self, argv, log_path=None, append=False, stdout_path=None, **popen):
        """Starts argv with its output (both streams) in log_path, or its
        standard output alone in stdout_path and its errors in log_path."""
        err = open(log_path, "ab" if append else "wb") if log_path else subprocess.DEVNULL
        out = open(stdout_path, "wb") if stdout_path else None
        try:
            proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out or err,
                                    stderr=err if out else subprocess.STDOUT, **popen)
        finally:
            for f in (err, out):
                if f not in (None, subprocess.DEVNULL):
                    f.close()
        self.running.append(proc)
        return proc

    def stop(self, proc):
        stop_process(proc)
        if proc in self.running:
            self.running.remove(proc)

    def stop_all(self):
        while self.running:
            stop_process(self.running.pop())


def stop_process(proc, grace=2.0):
    """Ends one of our own child processes: politely, then for sure."""
    if proc.poll() is not None:
        return
    try:
        proc.send_signal(signal.SIGTERM)
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    except ProcessLookupError:
        pass


def tail(path, lines=15):
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
    except OSError:
        return ""
    return "\n".join(text.splitlines()[-lines:])


def read_line_from(fd, proc, seconds, what):
    """The first line a child writes to the pipe fd within seconds; None when
    it ends or stays silent."""
    data = b""
    deadline = time.monotonic() + seconds
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0 or proc.poll() is not None:
            return None
        ready, _, _ = select.select([fd], [], [], min(left, 0.1))
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                return None
            data += chunk
    return data.split(b"\n", 1)[0].decode()


# --- X server, window manager and windows --------------------------------------


class Window:
    """A top-level client window as the X server has it."""

    def __init__(self, desktop, xwindow, name):
        self.desktop = desktop
        self.x = xwindow
        self.id = xwindow.id
        self.name = name

    def geometry(self):
        """(x, y, width, height): the client area's screen position and size."""
        geometry = self.x.get_geometry()
        origin = self.x.translate_coords(self.desktop.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def cardinals(self, atom_name):
        prop = self.x.get_full_property(self.desktop.atom(atom_name), X.AnyPropertyType)
        return list(prop.value) if prop is not None else []

    def frame_extents(self):
        """(left, right, top, bottom): the window manager's decoration."""
        return tuple(self.cardinals("_NET_FRAME_EXTENTS") or (0, 0, 0, 0))

    def state(self):
        """The names in _NET_WM_STATE (maximized, demands attention...)."""
        return {self.desktop.atom_name(atom) for atom in self.cardinals("_NET_WM_STATE")}

    def urgent(self):
        """Whether WM_HINTS holds the urgency bit."""
        hints = self.x.get_wm_hints()
        return bool(hints and hints.flags & (1 << 8))

    def map_state(self):
        return {X.IsUnmapped: "IsUnmapped", X.IsUnviewable: "IsUnviewable",
                X.IsViewable: "IsViewable"}[self.x.get_attributes().map_state]

    def wm_class(self):
        return self.x.get_wm_class()

    def __repr__(self):
        return f"window 0x{self.id:x} {self.name!r}"


def no_key_repeat(conn):
    """Turns the X server's key repeat off. xdotool presses and releases each
    key, and a loaded machine may hold it up between the two: past the
    repeat delay (660 ms) the server would type the key again itself, and
    "6:30" could reach the program as "66:30"."""
    conn.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
    conn.sync()


class Clipboard:
    """The X clipboard, read as another program on the desktop would paste
    it. A connection of its own keeps its events apart from the harness's.
    The XFixes extension tells each time a program takes the clipboard, as
    Qt and wine do at every copy, so a read after a copy never returns what
    an earlier copy left."""

    def __init__(self, display_name):
        from Xlib.ext import xfixes
        self.conn = xdisplay.Display(display_name)
        self.conn.xfixes_query_version()
        self.window = self.conn.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.selection = self.conn.intern_atom("CLIPBOARD")
        self.utf8 = self.conn.intern_atom("UTF8_STRING")
        self.property = self.conn.intern_atom("BRISVANE_E2E_PASTE")
        self.conn.xfixes_select_selection_input(self.window, self.selection,
                                                xfixes.XFixesSetSelectionOwnerNotifyMask)
        self.conn.sync()
        self.takes = 0
        self.xfixes_event = self.conn.extension_event.SetSelectionOwnerNotify

    def _read_events(self):
        """Takes the events that have come; returns the paste's answer
        when one has (a SelectionNotify), else None."""
        answer = None
        while self.conn.pending_events():
            event = self.conn.next_event()
            if (event.type, getattr(event, "sub_code", None)) == self.xfixes_event:
                self.takes += 1
            elif event.type == X.SelectionNotify:
                answer = event
        return answer

    def close(self):
        self.conn.close()

    def taken_count(self):
        """How many times a program has taken the clipboard so far."""
        self._read_events()
        return self.takes

    def text(self, timeout=None):
        """The clipboard's text, or None when no program holds any."""
        timeout = TIMEOUT if timeout is None else timeout
        self._read_events()
        self.window.convert_selection(self.selection, self.utf8, self.property, X.CurrentTime)
        self.conn.flush()
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_events()
            if answer is not None:
                break
            if time.monotonic() > deadline:
                fail(f"the program that holds the clipboard did not hand its text over within {timeout:g} s")
            time.sleep(POLL)
        if answer.property == X.NONE:
            return None
        value = self.window.get_full_property(self.property, X.AnyPropertyType)
        self.window.delete_property(self.property)
        self.conn.flush()
        if value is None:
            return None
        data = value.value
        return data.decode("utf-8", errors="replace") if isinstance(data, bytes) else str(data)


class Desktop:
    """An Xvfb display with openbox; windows, input and screenshots on it."""

    def __init__(self, artifacts, processes, tmp):
        self.artifacts = artifacts
        self.processes = processes
        self.tmp = tmp
        self.xvfb = None
        self.wm = None
        self.conn = None

    # start

    def start_x(self):
        """Starts Xvfb on a free display; returns why it could not, or None."""
        xvfb = shutil.which("Xvfb")
        if xvfb is None:
            return "Xvfb is not installed (package xvfb)"
        reader, writer = os.pipe()
        try:
            self.xvfb = self.processes.start(
                [xvfb, "-displayfd", str(writer), "-screen", "0",
                 f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                log_path=os.path.join(self.artifacts, "xvfb.log"), pass_fds=(writer,))
            os.close(writer)
            # Xvfb writes the display number it took once it accepts connections.
            number = read_line_from(reader, self.xvfb, 10, "Xvfb's display")
        finally:
            os.close(reader)
        if number is None or not number.strip().isdigit():
            if self.xvfb.poll() is not None:
                return "Xvfb ended at once: " + tail(os.path.join(self.artifacts, "xvfb.log"), 3)
            return "Xvfb gave no display within 10 s"
        os.environ["DISPLAY"] = f":{number.strip()}"
        self.conn = xdisplay.Display(os.environ["DISPLAY"])
        self.root = self.conn.screen().root
        no_key_repeat(self.conn)
        log(f"X server on {os.environ['DISPLAY']}")
        return None

    def start_window_manager(self):
        """openbox counts as running once it has run its start-up command,
        which it does after it has taken the windows already there. A window
        mapped earlier in its start-up, even after it has announced itself on
        the root window (_NET_SUPPORTING_WM_CHECK), may have its map request
        read into openbox's own event queue while it takes those windows,
        and openbox looks at that queue only when the X server sends it
        something more: until then the window stays unmapped while the
        program runs on."""
        openbox = tool("openbox", "openbox")
        tool("xdotool", "xdotool")  # the keyboard and the mouse
        home = os.path.join(self.tmp, "wm")
        os.makedirs(home, exist_ok=True)
        started = os.path.join(home, "started")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        self.wm = self.processes.start([openbox, "--sm-disable", "--startup", "touch " + shlex.quote(started)],
                                       log_path=os.path.join(self.artifacts, "openbox.log"), env=env)

        def announced():
            if self.wm.poll() is not None:
                fail("openbox ended at once: " + tail(os.path.join(self.artifacts, "openbox.log"), 3))
            return os.path.exists(started)

        wait_for("the window manager (openbox) to take the screen", announced)

    # atoms and names

    def atom(self, name):
        return self.conn.intern_atom(name)

    def atom_name(self, atom):
        return self.conn.get_atom_name(atom)

    def _name_of(self, xwindow):
        try:
            prop = xwindow.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            if prop is not None:
                value = prop.value
                return value.decode("utf-8", "replace") if isinstance(value, bytes) else value
            name = xwindow.get_wm_name()
            if isinstance(name, bytes):
                name = name.decode("latin-1")
            return name
        except xerror.XError:
            return None

    def _all_windows(self):
        found, stack = [], [self.root]
        while stack:
            try:
                children = stack.pop().query_tree().children
            except xerror.XError:
                continue
            found.extend(children)
            stack.extend(children)
        return found

    def windows(self, pattern=".", only_visible=True):
        """The windows whose title matches the regular expression (searched,
        as xdotool does), by default only those on screen."""
        regex = re.compile(pattern)
        matches = []
        for xwindow in self._all_windows():
            name = self._name_of(xwindow)
            if not name or not regex.search(name):
                continue
            try:
                if only_visible and xwindow.get_attributes().map_state != X.IsViewable:
                    continue
            except xerror.XError:
                continue
            matches.append(Window(self, xwindow, name))
        return matches

    def find_window(self, pattern):
        found = self.windows(pattern)
        return found[0] if found else None

    def active_window(self):
        prop = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return prop.value[0] if prop is not None and len(prop.value) else None

    def wait_window(self, pattern, what, alive=None):
        """Waits for the window to be on screen; alive() is asked first each
        time, so a program that died fails at once."""
        def seen():
            if alive is not None:
                alive()
            return self.find_window(pattern)
        return wait_for(f"{what} (a window titled /{pattern}/)", seen)

    def wait_window_gone(self, pattern, what):
        wait_for(f"{what} to close", lambda: self.find_window(pattern) is None)

    def describe_windows(self, program_name):
        """The windows on screen by name, and the titled windows that are not,
        with their map state and whether the window manager took them."""
        shown, hidden = [], []
        for window in self.windows(".", only_visible=False):
            try:
                state = window.map_state()
                if state == "IsViewable":
                    shown.append(f'"{window.name}"')
                    continue
                if window.name.startswith("Qt ") or window.name == program_name:
                    continue  # Qt's own helper windows and the group leader
                taken = window.x.get_full_property(self.atom("WM_STATE"), X.AnyPropertyType)
                hidden.append(f'"{window.name}" {state}, '
                              + ("taken" if taken else "not taken by the window manager"))
            except xerror.XError:
                continue
        return ", ".join(shown) or "none", ", ".join(hidden) or "none"

    # input, through xdotool

    def xdotool(self, *args, what):
        try:
            done = subprocess.run(["xdotool", *map(str, args)], timeout=10,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except subprocess.TimeoutExpired:
            fail(f"{what}: xdotool took over 10 s")
        if done.returncode != 0:
            fail(f"{what}: {done.stderr.decode(errors='replace').strip()}")

    def activate(self, window):
        """Gives the window the keyboard focus, as a click on its title would."""
        try:
            self.xdotool("windowactivate", "--sync", window.id, what="activate")
        except Failure:
            self.xdotool("windowfocus", "--sync", window.id,
                         what=f"could not give {window} the keyboard focus")

    def click(self, window, x, y):
        """A left click at client coordinates of the window. The pointer first
        goes a pixel aside: --sync waits for a move, which never comes when the
        pointer is already on the spot (a second click there)."""
        self.xdotool("mousemove", "--window", window.id, x + 1, y + 1,
                     "mousemove", "--window", window.id, "--sync", x, y, "click", "1",
                     what=f"could not click at {x},{y} of {window}")

    def click_screen(self, x, y):
        self.xdotool("mousemove", x + 1, y + 1, "mousemove", "--sync", x, y, "click", "1",
                     what=f"could not click at {x},{y}")

    def type(self, text):
        """Types into whatever has the keyboard focus. Nothing says when the
        program has the keys: a step that depends on them waits until they
        show (Brisvane.type_in_entry does)."""
        self.xdotool("type", "--delay", "40", "--", text, what=f"could not type {text!r}")

    def key(self, *keys):
        """Presses keys by their X names (Return, alt+p, Down)."""
        self.xdotool("key", "--delay", "40", *keys, what=f"could not press {' '.join(keys)}")

    # pictures

    def picture(self, x, y, w, h):
        """A rectangle of the screen as a PIL image."""
        from PIL import Image
        raw = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")

    def screenshot(self, path=None):
        """The whole screen as a PIL image, also saved as PNG when path is given."""
        from PIL import Image
        raw = self.root.get_image(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, X.ZPixmap, 0xFFFFFFFF)
        image = Image.frombytes("RGB", (SCREEN_WIDTH, SCREEN_HEIGHT), raw.data, "raw", "BGRX")
        if path:
            image.save(path)
        return image


def ink_columns(picture):
    """How many columns of a picture of the entry box hold ink: a pixel
    darker than mid grey, as its text and its cursor are on its white."""
    grey = picture.convert("L")
    w, h = grey.size
    values = grey.load()
    return sum(1 for x in range(w) if any(values[x, y] < 128 for y in range(h)))


def count_colour(image, x, y, w, h, condition):
    """How many pixels of the rectangle satisfy condition(r, g, b)."""
    return sum(n for n, (r, g, b) in image.crop((x, y, x + w, y + h)).getcolors(w * h)
               if condition(r, g, b))


def expect_pixel(image, x, y, rgb, what):
    got = image.getpixel((x, y))
    if tuple(got) != tuple(rgb):
        fail(f"{what}: pixel ({x},{y}) is {tuple(got)}, expected {tuple(rgb)}")


def expect_colour(image, x, y, w, h, condition, least, what):
    n = count_colour(image, x, y, w, h, condition)
    if n < least:
        fail(f"{what}: only {n} such pixels in {w}x{h}+{x}+{y}, expected at least {least}")


# --- files ----------------------------------------------------------------------


def write_setting(folder, name, value):
    """A settings file as the program writes it: the value and CR LF."""
    os.makedirs(folder, exist_ok=True)
    data = value if isinstance(value, bytes) else os.fsencode(value)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data + b"\r\n")


def make_executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, 0o755)
