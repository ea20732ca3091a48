# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real brisvane.exe under wine takes the requests the installer sends
on its pipe: "raise" leaves it running with its one main window, "quit"
ends it as Exit does, with status 0 and its window gone."""

import os

from harness import MAIN_TITLE, fail


def test_quit_request(wine, brisvane, desktop, request):
    exe = os.path.realpath(request.config.getoption("--exe"))
    client = wine.path(request.config.getoption("--pipe-request"))
    brisvane.start(WINE_PROGRAM=exe)
    main = brisvane.wait_main_window()

    wine.run(client, "raise")
    windows = desktop.windows(MAIN_TITLE)
    if not brisvane.running() or [w.id for w in windows] != [main.id]:
        fail(f"after a raise request: running {brisvane.running()}, main windows {windows}")

    wine.run(client, "quit")
    brisvane.expect_exit(0, "a quit request", within=30)
    desktop.wait_window_gone(MAIN_TITLE, "the main window after a quit request")
