# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real brisvane.exe under wine, on an X server with a window manager: it
starts with the player and a song saved by an earlier version in c:\\, the
user types 6:30 shortly before 6:30 and clicks "Set Alarm"; at 6:30:01 the
player (the recorder, as "Wake Player.exe") starts with the song as its one
argument and its own folder as working directory; "Back" and "Exit" then end
the program with status 0, and nothing was written. Wine's relay trace of the
power calls shows the system kept required from the arming to the end and
the display turned on at the ring."""

import getpass
import glob
import hashlib
import os
import re
import shutil
import subprocess

import pytest

from harness import ALERT_TITLE, log, wait_for


def digests(folder):
    return {path: hashlib.md5(open(path, "rb").read()).hexdigest()
            for path in glob.glob(os.path.join(folder, "mp3*.txt"))}


# The calls wine's relay trace shows, in the program's standard error.
POWER_CALLS = ("kernel32.SetThreadExecutionState", "kernelbase.SetWaitableTimer",
               "kernelbase.CancelWaitableTimer")
RELAY_KEY = r"HKCU\Software\Wine\Debug"


@pytest.fixture
def power_trace(wine, artifacts):
    """Wine traces the power calls of a program started with
    BRISVANE_WINEDEBUG=+relay; returns the calls the program has made so far,
    as "SetThreadExecutionState(80000001)" and the like."""
    wine.run("reg", "add", RELAY_KEY, "/v", "RelayInclude", "/d", ";".join(POWER_CALLS), "/f",
             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def calls():
        with open(os.path.join(artifacts, "brisvane.log"), encoding="utf-8", errors="replace") as f:
            return re.findall(r"^[0-9a-f]+:Call [A-Za-z0-9]+\.(\w+\([0-9a-f,]*\))", f.read(), re.MULTILINE)

    yield calls
    wine.run("reg", "delete", RELAY_KEY, "/v", "RelayInclude", "/f", check=False,
             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_for_calls(power_trace, what, expected):
    def made():
        sleep_calls = [c for c in power_trace() if c.startswith("SetThreadExecutionState")]
        return sleep_calls == expected
    wait_for(what, made)


@pytest.fixture
def files(wine):
    """A folder on drive C for the player and the song, and c:\\ without
    settings; all gone again afterwards."""
    folder = os.path.join(wine.c, "Brisvane E2E")
    app_data = os.path.join(wine.c, "users", getpass.getuser(), "AppData", "Roaming", "Brisvane")

    def clear():
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(app_data, ignore_errors=True)
        for path in glob.glob(os.path.join(wine.c, "mp3*.txt")):
            os.remove(path)

    clear()
    yield folder, app_data
    clear()


def test_morning(wine, brisvane, desktop, clock, files, power_trace, request, artifacts):
    folder, app_data = files
    # The player and the song in folders whose long names have spaces; the
    # song path is a long one, as on a volume without 8.3 names.
    os.makedirs(os.path.join(folder, "Wake Player"))
    os.makedirs(os.path.join(folder, "My Music"))
    shutil.copy(request.config.getoption("--recorder"), os.path.join(folder, "Wake Player", "Wake Player.exe"))
    with open(os.path.join(folder, "My Music", "wake up song.mp3"), "wb") as f:
        f.write(b"ID3")
    record = os.path.join(folder, "record.txt")
    song = wine.path(os.path.join(folder, "My Music", "wake up song.mp3"))
    player_dir = wine.path(os.path.join(folder, "Wake Player")) + "\\"
    for name, value in (("mp3song", song), ("mp3loc", player_dir + "Wake Player.exe"),
                        ("mp3dir", player_dir), ("mp3file", "Wake Player.exe")):
        with open(os.path.join(wine.c, f"{name}.txt"), "wb") as f:
            f.write(value.encode() + b"\r\n")
    settings_before = digests(wine.c)

    # The evening before is only a few real seconds long: the alarm is set at
    # 6:29:30 by a faked clock, which then jumps to 6:29:58. libfaketime,
    # preloaded into the program's wine process, moves its Windows clock too.
    clock.set("2026-12-22 06:29:30")
    brisvane.start(faked=True, WINE_PROGRAM=os.path.realpath(request.config.getoption("--exe")),
                   BRISVANE_RECORD_FILE=wine.path(record), BRISVANE_WINEDEBUG="+relay")
    brisvane.wait_main_window()
    desktop.screenshot(os.path.join(artifacts, "main-window.png"))

    # The entry box has the focus from the start; AM is selected.
    brisvane.set_alarm("6:30")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    log(f"alarm set at {clock.now()} (faked clock)")
    state = alert.state()
    assert {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= state, \
        f"the alert window is not maximized: {state}"
    assert not os.path.exists(record), "the player started before the alarm time"
    # Armed: the system is required, continuously.
    wait_for_calls(power_trace, "the system kept required at the arming",
                   ["SetThreadExecutionState(80000001)"])

    clock.set("2026-12-22 06:29:58")
    wait_for("the player to start at 6:30:01 by the faked clock",
             lambda: os.path.exists(record) and os.path.getsize(record))
    desktop.screenshot(os.path.join(artifacts, "ringing.png"))
    shutil.copy(record, os.path.join(artifacts, "record.txt"))
    noted = open(record, encoding="utf-8", errors="replace").read()
    expected = f"show=2\ndirectory={player_dir.rstrip(chr(92))}\nargument={song}"
    kept = "\n".join(line for line in noted.splitlines() if not line.startswith(("command=", "time=")))
    # The ring comes at 6:30:01; wine may take a second to start the player.
    assert kept == expected and re.search(r"^time=06:30:0[12]$", noted, re.MULTILINE), \
        f"the player was started wrongly; the recorder noted:\n{noted}\nexpected:\n{expected}"

    # The ring turns the display on, once.
    wait_for_calls(power_trace, "the display turned on at the ring",
                   ["SetThreadExecutionState(80000001)", "SetThreadExecutionState(00000002)"])

    brisvane.exit_program()
    wait_for_calls(power_trace, "the system let sleep again at the end",
                   ["SetThreadExecutionState(80000001)", "SetThreadExecutionState(00000002)",
                    "SetThreadExecutionState(80000000)"])
    with open(os.path.join(artifacts, "power-calls.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(power_trace()) + "\n")
    # Any wake-up set resumes the machine (fResume, the last argument, 1).
    wake_ups = [c for c in power_trace() if c.startswith("SetWaitableTimer")]
    assert all(c.endswith(",00000001)") for c in wake_ups), f"a wake-up without resume: {wake_ups}"
    assert digests(wine.c) == settings_before, "the settings in c:\\ changed"
    assert not os.path.exists(app_data), "the program wrote settings without a locator's Ok"
