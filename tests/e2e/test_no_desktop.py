# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Started where there is no desktop session (no X server, no Wayland
compositor), the program says so in one line and ends with status 1, before
Qt would abort with advice that does not apply. A user's own Qt platform
(offscreen) still starts it."""

import os
import subprocess

LINE = "Brisvane needs a desktop session: no X server or Wayland compositor was found"


def test_no_desktop(program, sandbox, artifacts):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
    runtime = os.path.join(sandbox.tmp, "runtime-without-wayland")
    os.makedirs(runtime, mode=0o700)
    env.update(XDG_RUNTIME_DIR=runtime, HOME=sandbox.tmp, XDG_CONFIG_HOME=os.path.join(sandbox.tmp, "config"))
    run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=10)
    with open(os.path.join(artifacts, "no-desktop.log"), "w", encoding="utf-8") as f:
        f.write(run.stderr)
    assert run.returncode == 1, f"status {run.returncode}:\n{run.stderr}"
    assert run.stderr == LINE + "\n", f"standard error:\n{run.stderr}"
    assert run.stdout == ""

