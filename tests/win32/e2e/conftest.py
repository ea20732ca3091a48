# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fixtures for the end-to-end runs of the Windows program under wine: those
of the Linux scenarios (tests/e2e/conftest.py, whose docstring lists them:
an X server with openbox, window waits, clicks, typing, the faked clock),
and besides:

wine (session)
    A wine session on the scenario's X server (WineSession), in the prefix
    given by --wine-state and run by --wine-run (cmake/wine-run.sh), kept
    between runs since booting a new one takes seconds: `c` is drive C as a
    Linux path, run() runs a Windows program in the session, path() turns a
    Linux path into wine's Windows one. The session ends with the scenario.
program (session)
    Here a wrapper that runs the Windows program named by WINE_PROGRAM in
    the session, so brisvane.start(WINE_PROGRAM=...) starts one.
"""

import importlib.util
import os
import subprocess

# Wine starts programs more slowly than Linux does, the more so on a busy
# two-core machine: every wait may take twice the Linux default.
os.environ.setdefault("E2E_TIMEOUT", "30")

_E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e")
_spec = importlib.util.spec_from_file_location("e2e_conftest", os.path.join(_E2E, "conftest.py"))
_linux = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_linux)
globals().update({name: value for name, value in vars(_linux).items()
                  if not name.startswith("_") and name not in ("program", "pytest_addoption")})

import pytest  # noqa: E402

from harness import fail, log, make_executable  # noqa: E402


def pytest_addoption(parser):
    _linux.pytest_addoption(parser)
    group = parser.getgroup("brisvane under wine")
    group.addoption("--wine-run", help="cmake/wine-run.sh")
    group.addoption("--wine-state", help="the wine prefix's state folder")
    group.addoption("--exe", help="brisvane.exe")
    group.addoption("--recorder", help="the player recorder's .exe")
    group.addoption("--pipe-request", help="the .exe that sends the running program a request")
    group.addoption("--setup", help="the installer")
    group.addoption("--zip", help="the zip")
    group.addoption("--standin", help="the stand-in for a running brisvane.exe")


def option(config, name):
    value = config.getoption(name)
    if not value:
        pytest.fail(f"--{name.lstrip('-')} is missing")
    return os.path.realpath(value)


class WineSession:
    def __init__(self, wine_run, state):
        self.wine_run = wine_run
        self.state = state
        self.c = os.path.join(state, "prefix", "drive_c")

    def run(self, *args, check=True, **kwargs):
        """Runs a program in the session and waits for it; fails on a
        non-zero status when check."""
        done = subprocess.run([self.wine_run, self.state, *args], stdin=subprocess.DEVNULL, **kwargs)
        if check and done.returncode != 0:
            fail(f"{' '.join(args)} ended with status {done.returncode} under wine")
        return done

    def path(self, linux_path):
        """The path as the Windows programs see it."""
        path = os.path.realpath(linux_path)
        if path == self.c or path.startswith(self.c + "/"):
            path = "C:" + path[len(self.c):]
        else:
            path = "Z:" + path
        return path.replace("/", "\\")


@pytest.fixture(scope="session")
def wine(desktop, request):
    if subprocess.run(["sh", "-c", "command -v wine"], stdout=subprocess.DEVNULL).returncode != 0:
        fail("wine is missing (packages wine and wine64)")
    session = WineSession(option(request.config, "--wine-run"), option(request.config, "--wine-state"))
    os.environ["BRISVANE_WINE_DISPLAY"] = os.environ["DISPLAY"]
    # A server left from an earlier run would show windows on its display.
    session.run("--stop", check=False)
    session.run("--start")
    if not os.path.isdir(session.c):
        fail(f"the wine prefix has no drive C: {session.c}")
    log(f"wine session on {os.environ['DISPLAY']}")
    yield session
    # The programs have ended with their fixture; then the session, then the
    # X server.
    session.run("--stop", check=False)


@pytest.fixture(scope="session")
def program(wine, sandbox):
    wrapper = os.path.join(sandbox.tmp, "wine-program")
    make_executable(wrapper, f'#!/bin/sh\nexec "{wine.wine_run}" "{wine.state}" "$WINE_PROGRAM"\n')
    return wrapper
