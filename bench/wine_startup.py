#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Measures the start-up of the Windows program under wine beside the bare
Qt window built the same way (bench/bare_window.cpp as bare_window.exe), in
one run, on an X server of its own (Xvfb) with openbox, as bench/wakeups.py
does on Linux:

- start-up: from starting the program through cmake/wine-run.sh to the X
  server's map of its main window, seen as it comes on an X connection of
  this script's;
- resident memory, and the private memory it has written, of the program's
  process a little later.

Both programs are measured stripped, as the program ships (installer/): wine
reads a program's debug sections into memory with the rest.

The wine session (its server and its desktop, kept open by the desktop
keeper) runs throughout, as on a desktop where wine is already in use, and
the two programs start in turn, so that what else the machine does weighs
on each alike. Build the Windows programs (scripts/test-windows.sh does),
then run Debian's python (which has python3-xlib):

    /usr/bin/python3 bench/wine_startup.py [--build build-win] [--starts 10]
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wakeups import Memory, Ratio, Say, Session, Settle  # noqa: E402

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "wine-run.sh")


def Titled(prefix):
    def owned(window):
        name = window.get_wm_name()
        return isinstance(name, str) and name.startswith(prefix)
    return owned


def StartUp(session, state, exe, title):
    """ms from the start to the map of the window, and the memory of the
    process a little later."""
    session.drain_maps()
    started = time.monotonic()
    process = subprocess.Popen([WINE_RUN, state, exe], env=session.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    session.children.append(process)
    _, mapped = session.wait_for_map(Titled(title), "the window of " + exe, timeout=60)
    Settle()
    # wine-run.sh ends in exec, so the process is the program's.
    memory = Memory(process.pid)
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    return (mapped - started) * 1000, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-win", help="the Windows build folder")
    parser.add_argument("--starts", type=int, default=10, help="start-ups of each")
    parser.add_argument("--unstripped", action="store_true",
                        help="measure the build's programs as they are, debug sections included")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    keeper = os.path.join(build, "bench_desktop_keeper.exe")
    state = os.path.join(build, "bench-wine")
    programs = {}
    for key, name, title in (("program", "brisvane.exe", "Brisvane"),
                             ("bare", "bare_window.exe", "Bare window")):
        exe = os.path.join(build, name)
        if not args.unstripped:
            stripped = os.path.join(state, "stripped")
            os.makedirs(stripped, exist_ok=True)
            subprocess.run(["x86_64-w64-mingw32-strip", "-o", os.path.join(stripped, name), exe],
                           check=True)
            exe = os.path.join(stripped, name)
        programs[key] = (exe, title)
    print("load average at the start: %.1f %.1f %.1f on %d cores" % (*os.getloadavg(),
                                                                    os.cpu_count()))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("bench: stopped"))
    session = Session(local_hour=15)
    env = dict(session.env, BRISVANE_WINE_DISPLAY=session.name)
    session.env = env
    try:
        subprocess.run([WINE_RUN, state, "--stop"], env=env, check=False)
        subprocess.run([WINE_RUN, state, "--start", keeper], env=env, check=True)
        Say("wine session on %s; a start of each first, not counted" % session.name)
        for exe, title in programs.values():
            StartUp(session, state, exe, title)
        results = {key: [] for key in programs}
        for _ in range(args.starts):
            for key, (exe, title) in programs.items():
                results[key].append(StartUp(session, state, exe, title))
        print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())
        line = "%-44s %13s %13s %13s"
        print(line % ("under wine, in one run, on " + session.name, "program", "bare",
                      "program/bare"))
        rows = (("start-up ms to the first map, median of %d" % args.starts, lambda r: r[0]),
                ("resident memory MiB, median", lambda r: r[1][0]),
                ("private written memory MiB, median", lambda r: r[1][1]))
        for label, pick in rows:
            ours = statistics.median(pick(r) for r in results["program"])
            bare = statistics.median(pick(r) for r in results["bare"])
            print(line % (label, "%.2f" % ours, "%.2f" % bare, Ratio(ours, bare)))
        print("start-ups ms, program: " + " ".join("%.0f" % r[0] for r in results["program"]))
        print("start-ups ms, bare:    " + " ".join("%.0f" % r[0] for r in results["bare"]))
    finally:
        subprocess.run([WINE_RUN, state, "--stop"], env=env, check=False)
        session.close()


if __name__ == "__main__":
    main()
