# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The main window's entry box as orca speaks it (orca 43.1, as test_orca.py):
a wake-up time typed into it is read back whole when the focus comes back.
The entry box is a ReadableLineEdit for this (readable_line_edit.h)."""

from harness import log
from test_orca import start_screen_reader


def test_orca_time_box(brisvane, desktop, session_bus, sound_server, sandbox, artifacts, processes):
    transcript = start_screen_reader(sandbox, artifacts, processes)

    brisvane.start()
    main = brisvane.wait_main_window()
    desktop.activate(main)
    transcript.wait(r"^Enter Alarm Time text\.$", "the entry box, which has the focus")
    desktop.type("6:30")
    desktop.key("Tab")
    transcript.wait(r"^AM\.$", "the AM/PM group after Tab")
    desktop.key("shift+Tab")
    transcript.wait(r"^Enter Alarm Time text\.$", "the entry box after Shift+Tab")
    # Coming back by Tab selects the text, which orca says so; Qt 6.4's own
    # line edit made it "6:3 selected.".
    transcript.wait(r"^6:30 selected\.$", "the time typed, whole")
    log("transcript:\n" + "\n".join(transcript.lines()))
    brisvane.exit_program()
