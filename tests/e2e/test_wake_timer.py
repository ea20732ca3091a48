# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wake-up through the user's service manager, python3-dbusmock's systemd
on the session bus. The program runs an hour ahead of UTC (TZ=CET-1, no
summer time), so that OnCalendar in UTC differs from the time set. Arming
6:30 makes the transient timer org.example.Brisvane-wake.timer for 05:30 UTC
with WakeSystem, a 1 s accuracy and a oneshot /bin/true service; arming 7:15
stops it first and leaves one timer, for 06:15 UTC; after the ring (the
timer has elapsed and unloaded, as RemainAfterElapse=false has it) the timer
is made for the next day; Exit stops it. A service manager that refuses the
timer is told once on standard error, and the ring comes all the same."""

import calendar
import os
import time

import pytest
from harness import ALERT_TITLE, BACK_AT, log, wait_for

TIMER = "org.example.Brisvane-wake.timer"
SERVICE = "org.example.Brisvane-wake.service"
AN_HOUR_EAST = "CET-1"
REFUSED = ("Brisvane: this machine cannot wake itself for the alarm, which rings when the machine is next "
           "awake: the service manager refused the timer (org.freedesktop.systemd1.AccessDenied: "
           "Access denied)")


def stamps_of(path):
    """The faked wall-clock times (seconds since the epoch) the player started at."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [int(line) / 1e9 for line in f if line.strip()]


def epoch(when):
    return calendar.timegm(time.strptime(when, "%Y-%m-%d %H:%M:%S"))


def expect_timer(brisvane, systemd, on_calendar, what):
    """Waits until the one unit loaded is the timer due at on_calendar, with its service."""
    wait_for(what, lambda: brisvane.require_running() and systemd.units() == {TIMER: on_calendar})
    assert systemd.auxiliary(TIMER) == [[SERVICE]], f"the timer's auxiliary units: {systemd.auxiliary(TIMER)}"


def test_wake_timer_follows_the_alarm(brisvane, desktop, clock, recorder, systemd, sandbox):
    stamps = os.path.join(sandbox.tmp, "follow-stamps")
    recorder.save_stamp(stamps)
    clock.set("2026-12-22 05:00:00")  # 06:00 by the program's clock
    brisvane.start(faked=True, TZ=AN_HOUR_EAST)
    brisvane.wait_main_window()
    assert systemd.units() == {}, f"a unit was made before any alarm was set: {systemd.units()}"

    brisvane.set_alarm("6:30")
    alert = brisvane.wait_window(ALERT_TITLE, "the alert window after Set Alarm")
    expect_timer(brisvane, systemd, "2026-12-22 05:30:00 UTC", "the wake-up timer for 6:30")
    (name, mode, properties, auxiliary), = systemd.calls("StartTransientUnit")
    log(f"StartTransientUnit {name} {mode} {properties} {auxiliary}")
    assert (name, mode) == (TIMER, "fail")
    properties = dict(properties)
    assert {key: properties.get(key) for key in ("OnCalendar", "WakeSystem", "AccuracyUSec", "RemainAfterElapse")} \
        == {"OnCalendar": "2026-12-22 05:30:00 UTC", "WakeSystem": True, "AccuracyUSec": 1000000,
            "RemainAfterElapse": False}, f"the timer's properties: {properties}"
    assert [unit for unit, _ in auxiliary] == [SERVICE], f"the auxiliary units: {auxiliary}"
    service = dict(auxiliary[0][1])
    assert (service.get("Type"), service.get("ExecStart")) == ("oneshot", [["/bin/true", ["/bin/true"], False]]), \
        f"the service's properties: {service}"

    # Set again: the old timer is stopped before the new one is made.
    desktop.click(alert, *BACK_AT)
    desktop.wait_window_gone(ALERT_TITLE, "the alert window after Back")
    desktop.activate(brisvane.main)
    desktop.key("ctrl+a")
    brisvane.set_alarm("7:15")
    brisvane.wait_window(ALERT_TITLE, "the alert window after setting 7:15")
    expect_timer(brisvane, systemd, "2026-12-22 06:15:00 UTC", "one wake-up timer, for 7:15")
    order = [(method, str(args[0])) for _, method, args in systemd.mock.GetCalls()
             if method in ("StartTransientUnit", "StopUnit")]
    assert order == [("StartTransientUnit", TIMER), ("StopUnit", TIMER), ("StartTransientUnit", TIMER)], \
        f"the calls for setting the alarm twice: {order}"

    # The ring: the timer elapses at 7:15:00, the program rings at 7:15:01
    # and sets the timer for the next day.
    clock.set("2026-12-22 06:14:59")
    systemd.elapse("2026-12-22 06:15:00 UTC")
    wait_for("the ring (the player starts)", lambda: brisvane.require_running() and stamps_of(stamps))
    expect_timer(brisvane, systemd, "2026-12-23 06:15:00 UTC", "the wake-up timer for the next day")
    assert len(systemd.calls("StartTransientUnit")) == 3, "the ring made more than one new timer"

    brisvane.exit_program()
    wait_for("the timer to be stopped at Exit", lambda: systemd.units() == {})
    assert systemd.calls("StopUnit")[-1] == [TIMER, "replace"], f"StopUnit calls: {systemd.calls('StopUnit')}"
    assert "cannot wake itself" not in open(brisvane.log, encoding="utf-8", errors="replace").read()


def test_refused_wake_timer(brisvane, clock, recorder, systemd, sandbox):
    stamps = os.path.join(sandbox.tmp, "refused-stamps")
    recorder.save_stamp(stamps)
    systemd.refuse("org.freedesktop.systemd1.AccessDenied", "Access denied")
    brisvane.arm_before_six_thirty()
    ring = wait_for("the ring (the player starts) with the timer refused",
                    lambda: brisvane.require_running() and stamps_of(stamps))[0]
    late = ring - epoch("2026-12-22 06:30:00")
    log(f"with the timer refused the player started {late:.3f} s after 6:30:00")
    assert 1.0 <= late <= 2.5, f"the player started {late:.3f} s after 6:30:00, expected at 6:30:01"
    # The ring's re-arming for the next day is refused too, and not told
    # again; nothing asks between the armings.
    wait_for("the request for the next day's timer", lambda: len(systemd.calls("StartTransientUnit")) >= 2)
    brisvane.exit_program()
    asked = len(systemd.calls("StartTransientUnit"))
    assert asked == 2, f"the timer was asked for {asked} times, expected once at the arming and once at the ring"
    with open(brisvane.log, encoding="utf-8", errors="replace") as f:
        output = f.read()
    assert output.count("cannot wake itself") == 1 and output.count(REFUSED) == 1, \
        f"expected one line about the refused timer:\n{output}"
