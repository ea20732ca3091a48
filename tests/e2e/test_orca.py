# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the screen reader orca says, heard as a blind user hears it. Written
against orca 43.1 (Debian 12) and speech-dispatcher 0.11.4; another orca may
word its phrases differently.

orca runs on the scenario's display and buses and speaks through a
speech-dispatcher of the scenario's own (its log at level 5, for diagnosis),
whose one output module writes every text it is asked to speak as a line of
the transcript. The user works by keyboard alone: Tab from the entry box
reaches "Set Alarm", spoken with its role, and the clock display, spoken
with its time; Space on "Set Alarm" arms the alarm and orca says the time
armed, Return on "Back" leaves the alert; at the ring the alert comes back
and orca says WAKE UP."""

import os
import re
import subprocess

from harness import ALERT_TITLE, count_colour, fail, log, tail, tool, wait_for


class Transcript:
    """The lines speech-dispatcher was asked to speak, in order."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0  # lines before this one were matched already

    def lines(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]

    def wait(self, pattern, what):
        """Waits for a line matching pattern after those matched before;
        returns its match."""
        def spoken():
            lines = self.lines()
            for index in range(self.read_to, len(lines)):
                found = re.search(pattern, lines[index])
                if found:
                    self.read_to = index + 1
                    return found
            return None
        try:
            return wait_for(f"orca to say {what}", spoken)
        except BaseException:
            log("transcript so far:\n" + "\n".join(self.lines()))
            raise


def start_speech(sandbox, artifacts, processes):
    """speech-dispatcher on its own configuration, on the scenario's sound
    server, reached by orca at its default socket in XDG_RUNTIME_DIR."""
    tool("speech-dispatcher", "speech-dispatcher")
    folder = os.path.join(sandbox.tmp, "speech-dispatcher")
    os.makedirs(folder)
    transcript = os.path.join(artifacts, "transcript.txt")
    with open(os.path.join(folder, "transcript.conf"), "w", encoding="utf-8") as f:
        f.write(f"GenericExecuteSynth \"printf '%s\\\\n' \\\"$DATA\\\" >> '{transcript}'\"\n"
                'AddVoice "en" "MALE1" "default"\n')
    with open(os.path.join(folder, "speechd.conf"), "w", encoding="utf-8") as f:
        f.write(f'LogLevel 5\nLogDir "{artifacts}"\nAudioOutputMethod "pulse"\n'
                f'AddModule "transcript" "sd_generic" "{folder}/transcript.conf"\n'
                'DefaultModule transcript\n')
    processes.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", folder,
                     "--log-level", "5", "--log-dir", artifacts],
                    log_path=os.path.join(artifacts, "speech-dispatcher.out"))
    return Transcript(transcript)


def start_orca(sandbox, artifacts, processes):
    """Starts orca. orca looks for other orcas among all the user's
    processes and refuses to start beside one (with --replace it kills them),
    so scenarios run at once on one machine would stop each other. In a
    process namespace of its own it sees none, while it shares the files,
    buses and display. It is pid 1 there, so the namespace ends with it, and
    it ends with unshare, the process the harness stops."""
    tool("orca", "orca")
    version = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout.strip()
    log(f"screen reader: {version}")
    prefs = os.path.join(sandbox.tmp, "orca")
    os.makedirs(prefs)
    isolate = [tool("unshare", "util-linux"), "--pid", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        isolate += ["--user", "--map-root-user"]
    return processes.start(isolate + ["orca", "--user-prefs", prefs,
                                      "--debug-file", os.path.join(artifacts, "orca-debug.txt")],
                           log_path=os.path.join(artifacts, "orca.log"))


def start_screen_reader(sandbox, artifacts, processes):
    """speech-dispatcher and orca, once orca says it is on; returns the
    transcript."""
    transcript = start_speech(sandbox, artifacts, processes)
    orca = start_orca(sandbox, artifacts, processes)
    try:
        transcript.wait(r"^Screen reader on\.$", "that it is on")
    except BaseException:
        if orca.poll() is not None:
            fail("orca ended: " + tail(os.path.join(artifacts, "orca.log"), 5))
        raise
    return transcript


def test_orca(brisvane, desktop, session_bus, sound_server, clock, recorder, sandbox, artifacts,
              processes):
    # A player to start at the ring, so no report of a missing one comes up.
    launches = os.path.join(artifacts, "recorder.log")
    recorder.save_with_song(os.path.join(sandbox.tmp, "player"),
                            os.path.join(sandbox.tmp, "Music", "song.mp3"), launches)
    transcript = start_screen_reader(sandbox, artifacts, processes)

    clock.set("2026-12-22 06:29:30")
    brisvane.start(faked=True)
    main = brisvane.wait_main_window()
    # The clock display is empty until the first tick; orca reads what it
    # holds when Tab reaches it, so the time is to be there first: blue
    # figures on white, 117 x 21 at 50,58 of the client area.
    display_x, display_y = brisvane.main_x + 50, brisvane.main_y + brisvane.menu_bar + 58
    wait_for("the clock display to show the time after the first tick",
             lambda: count_colour(desktop.screenshot(), display_x, display_y, 117, 21,
                                  lambda r, g, b: b >= 200 and r <= 60 and g <= 60) >= 20)
    desktop.activate(main)
    transcript.wait(r"^Enter Alarm Time text\.$", "the entry box, which has the focus")

    brisvane.type_in_entry("6:30")
    desktop.key("Tab")
    transcript.wait(r"^AM\.$", "the AM/PM group after Tab")
    desktop.key("Tab")
    transcript.wait(r"^Set Alarm push button\.$", '"Set Alarm" with its role after Tab')
    desktop.key("Tab")
    transcript.wait(r"^Current Time read only text\.$", "the clock display's name after Tab")
    spoken = transcript.wait(r"^([0-9]{2}):([0-9]{2}):([0-9]{2})\.$", "the clock display's time").groups()
    now = clock.now().split(":")
    said = int(spoken[0]) * 3600 + int(spoken[1]) * 60 + int(spoken[2])
    faked = int(now[0]) * 3600 + int(now[1]) * 60 + int(now[2])
    assert 0 <= faked - said <= 5, f"orca read the clock as {':'.join(spoken)} at {clock.now()}"

    # Back to "Set Alarm", which Space presses; the alert's "Back" takes Return.
    desktop.key("shift+Tab")
    transcript.wait(r"^Set Alarm push button\.$", '"Set Alarm" after Shift+Tab')
    armed_from = len(transcript.lines())
    desktop.key("space")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window after Space on Set Alarm")
    desktop.activate(alert)
    transcript.wait(r"^Back push button\.$", 'the alert window\'s "Back", which has the focus')
    # Arming says the time it armed, before or after the focus is spoken.
    wait_for("orca to say the armed time",
             lambda: [line for line in transcript.lines()[armed_from:]
                      if re.match(r"^notification Wake At: 0?6:30:00( AM)?\.?$", line)])
    desktop.key("Return")
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Return on Back")

    # The ring, about two real seconds on: the alert comes back and is spoken.
    clock.set("2026-12-22 06:29:59")
    brisvane.wait_window(ALERT_TITLE, "the alert window at the ring")
    # orca 43 speaks a notification's role before its name.
    transcript.wait(r"^notification WAKE UP !!!$", "WAKE UP at the ring")
    wait_for("the player to start at the ring", lambda: recorder.launches(launches) >= 1)
    log("transcript:\n" + "\n".join(transcript.lines()))

    brisvane.exit_program()
