#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Measures the program beside a bare Qt window (bench/bare_window.cpp) in one
run, on an X server of its own (Xvfb) with openbox:

- wake-ups per second, all threads and the main thread, as the kernel counts
  them (voluntary and involuntary context switches in /proc/PID/task/*/status)
  over a window of seconds: focused with the entry's cursor blinking,
  unfocused (another window active), and armed with the alert in front;
- how long after each second's turn the clock display changes on the screen,
  seen by this script as the X server's damage reports on the window;
- start-up time (from the start to the X server's map of the main window,
  read as it comes on this script's own X connection), resident memory and
  the private memory the program has written;
- the ring: an alarm set a few seconds ahead, started at random phases of the
  second, and when the stand-in player starts after the alarm's time, with the
  display's change on the ring's second.

Build with the benchmarks on (scripts/test.sh does), install BENCH_PACKAGES
of scripts/packages.sh, then run Debian's python (which has python3-xlib):

    /usr/bin/python3 bench/wakeups.py [--build build] [--before OLD/app/brisvane]
        [--no-mitshm]

It prints one table: every figure of the program, and of an earlier build if
given, beside the bare window's, with their ratios; with --no-mitshm the
program and the bare window with QT_XCB_NO_MITSHM=1 as well, each against
the other.
"""

import argparse
import os
import random
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib.ext import damage

# The main window's controls, in pixels of its client area below the menu bar
# (ui/windows/main_window.cpp gives them in twips, 15 to a pixel).
ENTRY = (208, 56, 105, 24)  # Text1; the bare window's entry sits there too
SET_ALARM = (192 + 60, 176 + 15)  # inside Image2
CLIENT_HEIGHT = 225


class Session:
    """Xvfb, openbox, a scratch home and this script's own X connection."""

    def __init__(self, local_hour):
        self.tmp = tempfile.mkdtemp(prefix="brisvane-bench-")
        self.children = []  # every program started, stopped at the end
        # An X server started at the same moment elsewhere on the machine may
        # take the same display number, and this one then ends: start anew.
        for _ in range(5):
            number = self.StartXvfb()
            try:
                xdisplay.Display(":" + number).close()
                break
            except Exception:
                self.xvfb.kill()
                self.xvfb.wait()
        else:
            sys.exit("bench: no X server would start")
        self.openbox = None
        try:
            self.Start(number, local_hour)
        except BaseException:
            self.close()
            raise

    def StartXvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-dpi", "96",
             "-nolisten", "tcp"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = os.read(read_end, 16).decode().strip()
        os.close(read_end)
        return number

    def Start(self, number, local_hour):
        self.name = ":" + number
        home = os.path.join(self.tmp, "home")
        runtime = os.path.join(self.tmp, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        # A fixed zone whose local hour is `local_hour` now, so typed alarm
        # times stay on the 24-hour clock.
        offset = (local_hour - time.gmtime().tm_hour) % 24
        self.tz = "BEN-%d" % offset
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.name, "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"), "XDG_RUNTIME_DIR": runtime,
            "TZ": self.tz, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb",
        }
        # A session bus, as a desktop has: without one, Qt's accessibility
        # bridge has libdbus start a bus of its own at every start-up.
        read_end, write_end = os.pipe()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_end],
            pass_fds=[write_end], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.children.append(self.bus)
        os.close(write_end)
        with os.fdopen(read_end) as address:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = address.readline().strip()
        os.environ["TZ"] = self.tz
        time.tzset()
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.d = xdisplay.Display(self.name)
        self.root = self.d.screen().root
        # A connection of its own sees every top-level window mapped.
        self.maps = xdisplay.Display(self.name)
        self.maps.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.maps.sync()
        self.damage_event = self.d.query_extension("DAMAGE").first_event
        self.d.damage_query_version()
        check = self.d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        Wait("openbox to take the screen",
             lambda: self.root.get_full_property(check, X.AnyPropertyType))
        self.other = self.root.create_window(900, 500, 200, 100, 0, X.CopyFromParent)
        self.other.set_wm_name("Other window")
        self.other.map()
        self.d.sync()

    def close(self):
        for process in [*self.children, self.openbox, self.xvfb]:
            if process and process.poll() is None:
                process.terminate()
                process.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    def drain_maps(self):
        """Forgets the windows mapped so far."""
        self.maps.sync()
        while self.maps.pending_events():
            self.maps.next_event()

    def wait_for_map(self, owned, what, timeout=30.0):
        """The first client window mapped since drain_maps() for which
        owned(window) holds, and when its map was seen (time.monotonic()):
        the X server's MapNotify of the window or of its manager's frame,
        read as it comes, with no polling."""
        d = self.maps
        end = time.monotonic() + timeout
        while True:
            while d.pending_events():
                event = d.next_event()
                if event.type != X.MapNotify:
                    continue
                seen = time.monotonic()
                client = self.client_in(event.window, owned)
                if client:
                    return client, seen
            left = end - time.monotonic()
            if left <= 0:
                sys.exit("bench: gave up waiting for " + what)
            select.select([d.fileno()], [], [], left)

    def client_in(self, window, owned, depth=0):
        """The window, or the client window in a frame, for which owned holds."""
        try:
            if owned(window):
                return self.d.create_resource_object("window", window.id)
            if depth < 2:
                for child in window.query_tree().children:
                    found = self.client_in(child, owned, depth + 1)
                    if found:
                        return found
        except Exception:  # a window that went meanwhile
            pass
        return None

    def pid_of(self, window):
        prop = window.get_full_property(self.maps.intern_atom("_NET_WM_PID"), Xatom.CARDINAL)
        return prop.value[0] if prop else None

    def windows_of(self, pid):
        """The viewable top-level client windows of a process."""
        pid_atom = self.d.intern_atom("_NET_WM_PID")
        found = []

        def walk(window, depth):
            try:
                prop = window.get_full_property(pid_atom, Xatom.CARDINAL)
                if prop and prop.value[0] == pid:
                    if window.get_attributes().map_state == X.IsViewable:
                        found.append(window)
                    return
                if depth < 2:
                    for child in window.query_tree().children:
                        walk(child, depth + 1)
            except Exception:  # a window that went meanwhile
                pass

        walk(self.root, 0)
        return found


def Say(text):
    print("bench: " + text, file=sys.stderr, flush=True)


def Wait(what, ready, timeout=10.0, step=0.002):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = ready()
        if value:
            return value
        time.sleep(step)
    sys.exit("bench: gave up waiting for " + what)


def ContextSwitches(pid):
    """Context switches so far, by thread id."""
    counts = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as status:
                total = 0
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
            counts[int(tid)] = total
        except FileNotFoundError:
            pass
    return counts


def Memory(pid):
    """Resident memory, and the private memory the process has written itself
    (its heap, stacks and relocated data), MiB. Clean private pages are left
    out: they are files that no other process happens to map at the moment,
    such as Qt's libraries while no other Qt program runs."""
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as rollup:
        for line in rollup:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return fields.get("Rss", 0) / 1024, fields.get("Private_Dirty", 0) / 1024


class Watched:
    """A running program with damage reports on its windows."""

    def __init__(self, session, command, extra_env=None):
        self.s = session
        # A runtime folder of its own: the program runs once per user and
        # session, and the bench runs two builds of it side by side.
        runtime = tempfile.mkdtemp(dir=session.env["XDG_RUNTIME_DIR"])
        env = dict(session.env, XDG_RUNTIME_DIR=runtime, **(extra_env or {}))
        session.drain_maps()
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        session.children.append(self.process)
        self.pid = self.process.pid
        # Start-up ends as the main window is mapped.
        self.main, mapped = session.wait_for_map(lambda w: session.pid_of(w) == self.pid,
                                                 "the window of " + command[0])
        self.startup = mapped - self.started
        self.watched = set()
        self.damages = []  # (wall time, window id, x, y, width, height)
        self.Watch()

    def Watch(self):
        for window in self.s.windows_of(self.pid):
            if window.id not in self.watched:
                self.watched.add(window.id)
                window.damage_create(damage.DamageReportRawRectangles)
        self.s.d.sync()

    def Pump(self, seconds):
        """Collects damage reports for `seconds`."""
        d = self.s.d
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            if not d.pending_events():
                select.select([d.fileno()], [], [], left)
            while d.pending_events():
                event = d.next_event()
                if event.type == self.s.damage_event and event.drawable.id in self.watched:
                    a = event.area
                    self.damages.append((time.time(), event.drawable.id, a.x, a.y, a.width,
                                         a.height))

    def Measure(self, seconds):
        """Wake-ups per second, all threads and main thread, and the clock's
        display latencies (ms after the second's turn) over `seconds`."""
        self.Pump(0.05)  # what was drawn before the window
        self.damages.clear()
        before = ContextSwitches(self.pid)
        t0 = time.monotonic()
        self.Pump(seconds)
        elapsed = time.monotonic() - t0
        after = ContextSwitches(self.pid)
        total = sum(count - before.get(tid, 0) for tid, count in after.items())
        main = after.get(self.pid, 0) - before.get(self.pid, 0)
        return total / elapsed, main / elapsed, self.Latencies()

    def Latencies(self, since=None):
        """For each second, how long after its turn the clock first changed:
        damage outside the entry box, on the main window below its menu bar, or
        anywhere on another window (the alert)."""
        geometry = self.main.get_geometry()
        menu = geometry.height - CLIENT_HEIGHT
        firsts = {}
        for stamp, window, x, y, width, height in self.damages:
            if since is not None and stamp < since:
                continue
            if window == self.main.id:
                ex, ey, ew, eh = ENTRY[0], ENTRY[1] + menu, ENTRY[2], ENTRY[3]
                if x >= ex - 4 and y >= ey - 4 and x + width <= ex + ew + 4 and \
                        y + height <= ey + eh + 4:
                    continue  # the cursor's blink
            second = int(stamp)
            firsts.setdefault(second, (stamp - second) * 1000)
        return list(firsts.values())

    def Click(self, x, y):
        self.s.activate(self.main.id)
        menu = self.main.get_geometry().height - CLIENT_HEIGHT
        self.s.xdotool("mousemove", "--window", self.main.id, x, y + menu, "click", "1")

    def Arm(self, when):
        """Types the local time `when` (seconds since the epoch) into the entry and
        clicks "Set Alarm"; the alert comes up in front."""
        local = time.localtime(when)
        self.Click(ENTRY[0] + 10, ENTRY[1] + 10)
        self.s.xdotool("key", "ctrl+a", "BackSpace")
        self.s.xdotool("type", "--delay", "1",
                       "%d:%02d:%02d" % (local.tm_hour, local.tm_min, local.tm_sec))
        self.Click(*SET_ALARM)
        Wait("the alert window", lambda: len(self.s.windows_of(self.pid)) > 1)
        self.Watch()

    def Stop(self):
        self.process.terminate()
        self.process.wait()


def Settle(seconds=2):
    time.sleep(seconds)


def Ratio(ours, reference):
    return "%.2fx" % (ours / reference) if reference else "-"


def Summary(latencies):
    if not latencies:
        return "-"
    return "%.1f/%.1f" % (statistics.median(latencies), max(latencies))


def WriteSettings(session):
    """The stand-in player notes the wall clock in nanoseconds as it starts."""
    config = os.path.join(session.env["XDG_CONFIG_HOME"], "brisvane")
    os.makedirs(config)
    stamps = os.path.join(session.tmp, "stamps")
    player_dir = os.path.join(session.tmp, "player")
    os.makedirs(player_dir)
    player = os.path.join(player_dir, "stamp")
    with open(player, "w") as script:
        script.write("#!/bin/sh\ndate +%%s%%N >>'%s'\n" % stamps)
    os.chmod(player, 0o755)
    for name, value in (("mp3song.txt", os.path.join(session.tmp, "song.mp3")),
                        ("mp3loc.txt", player), ("mp3dir.txt", player_dir + "/"),
                        ("mp3file.txt", "stamp")):
        with open(os.path.join(config, name), "w", newline="") as setting:
            setting.write(value + "\r\n")
    return stamps


def Ring(session, key, command, extra_env, stamps):
    """Seconds from the alarm's time to the player's start, and ms from the
    ring's second to the first change on the screen (the alert, maximized),
    of one ring at a random start phase."""
    if os.path.exists(stamps):
        os.remove(stamps)
    time.sleep(random.random())
    w = Watched(session, command, extra_env)
    alarm = int(time.time()) + 3
    w.Arm(alarm)
    w.Pump(max(0.0, alarm + 1.5 - time.time()))
    Wait("the ring of " + key, lambda: os.path.exists(stamps) and os.path.getsize(stamps) > 0, 5)
    with open(stamps) as f:
        ring = int(f.readline()) / 1e9 - alarm
    shown = [stamp - (alarm + 1) for stamp, *_ in w.damages if stamp >= alarm + 1]
    w.Stop()
    return ring, (min(shown) * 1000 if shown else None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--before", help="an earlier build's program, measured beside")
    parser.add_argument("--other", action="append", default=[], metavar="NAME=PROGRAM",
                        help="another build's program, such as one with a change tried out")
    parser.add_argument("--no-mitshm", action="store_true",
                        help="measure the program and the bare window with QT_XCB_NO_MITSHM=1 too")
    parser.add_argument("--seconds", type=float, default=5, help="each measuring window")
    parser.add_argument("--rounds", type=int, default=4, help="measuring windows of each state")
    parser.add_argument("--starts", type=int, default=5, help="start-ups of each")
    parser.add_argument("--rings", type=int, default=30, help="rings at random phases")
    args = parser.parse_args()
    program = os.path.join(args.build, "app", "brisvane")
    noshm = {"QT_XCB_NO_MITSHM": "1"}
    # What is measured: name, command, environment beyond the session's.
    commands = {"program": ([program], {})}
    if args.before:
        commands["before"] = ([args.before], {})
    for other in args.other:
        name, _, path = other.partition("=")
        commands[name] = ([path], {})
    if args.no_mitshm:
        commands["program-noshm"] = ([program], noshm)
    keys = list(commands)  # the programs; the bare windows are the references
    print("load average at the start: %.1f %.1f %.1f on %d cores" % (*os.getloadavg(),
                                                                    os.cpu_count()))

    # Stopped by a signal, the bench still stops all it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("bench: stopped"))
    session = Session(local_hour=15)
    try:
        stamps = WriteSettings(session)
        Say("X server %s, zone %s" % (session.name, session.tz))
        # The bare window takes the program's size, menu bar included.
        probe = Watched(session, commands["program"][0])
        geometry = probe.main.get_geometry()
        probe.Stop()
        bare = [os.path.join(args.build, "bench", "bare_window"), str(geometry.width),
                str(geometry.height)]
        commands["bare"] = (bare, {})
        if args.no_mitshm:
            commands["bare-noshm"] = (bare, noshm)
        # Each program's reference: the bare window in the same environment.
        reference = {key: "bare-noshm" if key.endswith("-noshm") else "bare" for key in commands}

        # Each in turn, round after round, so that what else the machine
        # does weighs on each alike.
        starts = {key: [] for key in commands}
        memory = {key: [] for key in commands}
        for _ in range(args.starts):
            for key, (command, extra_env) in commands.items():
                w = Watched(session, command, extra_env)
                starts[key].append(w.startup * 1000)
                Settle()
                memory[key].append(Memory(w.pid))
                w.Stop()
        Say("start-ups done")

        # All run together and are measured in turn, round after round.
        Say("measuring")
        running = {key: Watched(session, command, extra_env)
                   for key, (command, extra_env) in commands.items()}
        # Side by side, none covering another: a covered window is not drawn.
        for place, w in enumerate(running.values()):
            session.xdotool("windowmove", "--sync", w.main.id, 20 + 250 * place,
                            20 + 330 * (place % 2))
        measured = {}

        def Take(key, state):
            measured.setdefault((key, state), []).append(running[key].Measure(args.seconds))

        for _ in range(args.rounds):
            # Qt's coarse timers (the blink's, started as the entry takes the
            # focus, and the bare window's clock) take some seconds to settle
            # on their shared half seconds.
            for key, w in running.items():
                session.activate(w.main.id)
                Settle(6)
                Take(key, "focused")
            session.activate(session.other.id)
            Settle(3)
            for key in running:
                Take(key, "unfocused")
        for key in keys:
            running[key].Arm(time.time() + 3 * 3600)
        for _ in range(args.rounds):
            for key in keys:
                alert = [w for w in session.windows_of(running[key].pid)
                         if w.id != running[key].main.id][0]
                session.activate(alert.id)
                Settle(3)
                Take(key, "armed")
        for w in running.values():
            w.Stop()
        results = {}
        for (key, state), takes in measured.items():
            results[(key, state)] = (statistics.mean(t[0] for t in takes),
                                     statistics.mean(t[1] for t in takes),
                                     [x for t in takes for x in t[2]])

        Say("rings")
        rings = {key: ([], []) for key in keys}
        for _ in range(args.rings):
            for key in keys:
                ring, shown = Ring(session, key, *commands[key], stamps)
                rings[key][0].append(ring)
                if shown is not None:
                    rings[key][1].append(shown)

        references = sorted(set(reference[key] for key in keys))
        columns = keys + references + ["%s/%s" % (key, reference[key]) for key in keys]
        line = "%-52s" + " %13s" * len(columns)
        print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())
        print(line % ("in one run, on " + session.name, *columns))

        def Row(label, values, refs):
            """values by program, refs by reference name."""
            shown = ["%.2f" % v if isinstance(v, float) else v for v in values]
            ref_shown = ["%.2f" % refs[r] if isinstance(refs.get(r), float) else refs.get(r, "-")
                         for r in references]
            ratios = [Ratio(v, refs.get(reference[key]))
                      if isinstance(v, float) and isinstance(refs.get(reference[key]), float)
                      else "-" for key, v in zip(keys, values)]
            print(line % (label, *shown, *ref_shown, *ratios))

        for state, bare_state in (("focused", "focused"), ("unfocused", "unfocused"),
                                  ("armed", "focused"), ("armed", "unfocused")):
            label = state if state == bare_state else "%s, bare %s" % (state, bare_state)
            ours = [results[(key, state)] for key in keys]
            refs = {r: results[(r, bare_state)] for r in references}
            Row("wake-ups/s all threads, " + label, [o[0] for o in ours],
                {r: v[0] for r, v in refs.items()})
            Row("wake-ups/s main thread, " + label, [o[1] for o in ours],
                {r: v[1] for r, v in refs.items()})
            Row("display ms after the second, med/max, " + label,
                [Summary(o[2]) for o in ours], {r: Summary(v[2]) for r, v in refs.items()})
        Row("start-up ms to the first map, median of %d" % args.starts,
            [statistics.median(starts[key]) for key in keys],
            {r: statistics.median(starts[r]) for r in references})
        Row("resident memory MiB, median", [statistics.median(m[0] for m in memory[key])
                                           for key in keys],
            {r: statistics.median(m[0] for m in memory[r]) for r in references})
        Row("private written memory MiB, median", [statistics.median(m[1] for m in memory[key])
                                          for key in keys],
            {r: statistics.median(m[1] for m in memory[r]) for r in references})
        Row("ring: player start after the alarm, s, min-max",
            ["%.4f-%.4f" % (min(rings[key][0]), max(rings[key][0])) for key in keys], {})
        Row("ring: display ms after its second, med/max",
            [Summary(rings[key][1]) for key in keys], {})
    finally:
        session.close()


if __name__ == "__main__":
    main()
