# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Another user of the machine can neither stop the clock from starting nor
make two of them ring. With XDG_RUNTIME_DIR unset, a user made for the test
first takes the names in the shared temporary folder that a start might
use: a listening socket, a folder or a lock file at the user's old socket
name, or Qt's runtime folder for the user. Each time the user's program
still starts, a second start finds the first and ends with status 0, and a
"quit" request on the program's socket ends it as Exit does. When the other
user also holds the abstract socket name the program falls back to, no
claim can be made safely: each start runs and says so on standard error,
and the other user's socket hears no request. Runs only as root (useradd,
setpriv)."""

import os
import pwd
import socket
import subprocess
import textwrap

import pytest

from harness import MAIN_TITLE, MESSAGE_TITLE, fail, log, wait_for

# The user whose program runs.
OWNER = pwd.getpwuid(os.geteuid()).pw_name

# Takes the names given and keeps them while it runs; a socket it listens on
# records what each client wrote.
SQUAT = textwrap.dedent("""\
    import os, socket, sys, threading
    shared, log, uid, owner = sys.argv[1:5]
    sockets = []
    def listen(address):
        s = socket.socket(socket.AF_UNIX)
        s.bind(address)
        s.listen()
        sockets.append(s)
        def serve():
            while True:
                client, _ = s.accept()
                data = client.recv(64)
                with open(log, "a") as f:
                    f.write(repr(data) + "\\n")
                client.close()
        threading.Thread(target=serve, daemon=True).start()
    for what in sys.argv[5:]:
        old = os.path.join(shared, "org.example.Brisvane-%s.instance" % uid)
        if what == "socket":
            listen(old)
            os.chmod(old, 0o777)
        elif what == "folder":
            os.mkdir(old, 0o755)
        elif what == "lock":
            with open(old + ".lock", "w") as f:
                f.write("1\\nbrisvane\\n\\n")
        elif what == "runtime":
            os.mkdir(os.path.join(shared, "runtime-" + owner), 0o777)
        elif what == "abstract":
            listen("\\0org.example.Brisvane-%s" % uid)
    open(os.path.join(shared, "squatted"), "w").close()
    threading.Event().wait()
""")


@pytest.fixture(scope="module")
def other_user():
    """A user of the test's own, removed after it."""
    if os.geteuid() != 0:
        pytest.skip("only root can make another user and run as it")
    name = f"brisvane-other-{os.getpid()}"
    subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                    "--shell", "/usr/sbin/nologin", "--user-group", name], check=True)
    try:
        yield name
    finally:
        subprocess.run(["userdel", name], check=False)


class Squat:
    """A shared temporary folder (as /tmp is) where the other user has taken
    the names given before the user's program starts."""

    def __init__(self, sandbox, processes, user, names):
        # The other user may pass through the sandbox to reach it.
        os.chmod(sandbox.tmp, 0o711)
        self.shared = os.path.join(sandbox.tmp, "tmp-" + "-".join(names))
        os.mkdir(self.shared)
        os.chmod(self.shared, 0o1777)
        self.heard = os.path.join(self.shared, "heard")
        self.proc = processes.start(
            ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "/usr/bin/python3",
             "-c", SQUAT, self.shared, self.heard, str(os.geteuid()), OWNER, *names],
            log_path=os.path.join(sandbox.tmp, "squat.log"), append=True)
        wait_for("the other user to take the names",
                 lambda: os.path.exists(os.path.join(self.shared, "squatted")) or self.proc.poll() is not None)
        if self.proc.poll() is not None:
            fail(f"the other user's squat ended with status {self.proc.returncode}")
        self.env = {"XDG_RUNTIME_DIR": None, "TMPDIR": self.shared}

    def end(self, processes):
        processes.stop(self.proc)

    def requests_heard(self):
        if not os.path.exists(self.heard):
            return []
        with open(self.heard, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip() not in ("b''", "")]


@pytest.fixture
def squat(sandbox, processes, other_user):
    """Takes the names given; its process ends with the test, so that the
    other user can be removed."""
    made = []

    def take(names):
        made.append(Squat(sandbox, processes, other_user, names))
        return made[-1]

    yield take
    for one in made:
        one.end(processes)


def program_socket(squat):
    """The user's program's socket: in Qt's runtime folder for the user,
    or the abstract name when the other user holds that folder."""
    runtime = os.path.join(squat.shared, "runtime-" + OWNER)
    path = os.path.join(runtime, "org.example.Brisvane.instance")
    # A path too long for a socket goes to the abstract name too.
    if os.stat(runtime).st_uid == os.geteuid() and len(os.fsencode(path)) < 108:
        return path
    return f"\0org.example.Brisvane-{os.geteuid()}"


def ask(address, request):
    s = socket.socket(socket.AF_UNIX)
    s.connect(address)
    s.sendall(request)
    s.close()


def log_since(brisvane, offset):
    with open(brisvane.log, encoding="utf-8", errors="replace") as f:
        f.seek(offset)
        return f.read()


@pytest.mark.parametrize("names", [["socket", "lock"], ["folder"], ["runtime"]], ids=lambda n: "+".join(n))
def test_the_other_users_names_do_not_stop_the_program(brisvane, desktop, squat, names):
    squat = squat(names)
    first = brisvane.start(**squat.env)
    main = brisvane.wait_main_window()

    brisvane.start(**squat.env)
    brisvane.expect_exit(0, "a second start", within=10)
    assert brisvane.running(first), f"the first program ended with status {first.returncode}"
    windows = desktop.windows(MAIN_TITLE)
    assert [w.id for w in windows] == [main.id], f"main windows after the second start: {windows}"

    address = program_socket(squat)
    log(f"the program's socket: {address!r}")
    ask(address, b"quit\n")
    brisvane.proc = first
    brisvane.expect_exit(0, "a quit request", within=10)
    desktop.wait_window_gone(MAIN_TITLE, "the main window after a quit request")
    assert squat.requests_heard() == [], f"the other user's socket heard {squat.requests_heard()}"


def test_when_no_name_is_safe_each_start_runs_and_says_so(brisvane, desktop, processes, squat):
    squat = squat(["runtime", "abstract"])
    told = ("A later start of Brisvane may run beside this one: "
            f"the socket @org.example.Brisvane-{os.geteuid()} is another user's.")
    starts = []
    for which in ("first", "second"):
        offset = os.path.getsize(brisvane.log)
        starts.append(brisvane.start(**squat.env))
        wait_for(f"the {which} start to say why a later one may run beside it",
                 lambda: told in log_since(brisvane, offset) or not brisvane.running())
        assert brisvane.running(), f"the {which} start ended with status {brisvane.proc.returncode}"
        wait_for(f"the {which} start's main window", lambda: len(desktop.windows(MAIN_TITLE)) == len(starts))
        # The main window's report says it too.
        wait_for(f"the {which} start's report", lambda: len(desktop.windows(MESSAGE_TITLE)) == len(starts))
    assert squat.requests_heard() == [], f"the other user's socket heard {squat.requests_heard()}"
    for proc in starts:
        processes.stop(proc)
