# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks how a scenario's pytest run ends, as ctest reads it: 77 (a skip)
when no X server can be started, and a failure when no test is collected,
so that neither a missing X server nor a misnamed scenario passes unseen.
    check_exit_status.py PROGRAM ARTIFACT_FOLDER"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(artifacts, *args, **env):
    return subprocess.run([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q",
                           os.path.join(HERE, "test_first_start.py"), "--program", sys.argv[1],
                           "--artifacts", artifacts, *args],
                          env=dict(os.environ, **env), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)


def main():
    failures = []
    # No Xvfb to be found: the one test is skipped.
    done = run(os.path.join(sys.argv[2], "no-x-server"), PATH="/nonexistent")
    if done.returncode != 77:
        failures.append(f"with no X server the run ended with {done.returncode}, expected 77:\n{done.stdout}")
    # Every test deselected: nothing ran, which is no success.
    done = run(os.path.join(sys.argv[2], "no-test"), "-k", "no_such_test")
    if done.returncode in (0, 77):
        failures.append(f"a run with no test ended with {done.returncode}:\n{done.stdout}")
    print("\n".join(failures) or "both runs ended as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
