#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs Windows programs under wine in a prefix of the build's own, headless
# and quiet.
#   wine-run.sh STATE_DIR program.exe [arguments...]   run one program
#   wine-run.sh STATE_DIR --start [KEEPER.exe]         start the session; with
#                                                      a desktop keeper, keep
#                                                      the desktop open too
#   wine-run.sh STATE_DIR --stop                       end it
# STATE_DIR holds the prefix, a home folder for wine and the session lock.
# BRISVANE_WINE_DISPLAY names an X display for the programs' windows; a
# session shows its windows on the display it was started with.
#
# Wine's server and its service processes inherit the output of the program
# that starts them and hold it open after the program has ended, seconds per
# program without a running server and for ever with a persistent one. So the
# session is always started here first, with its output detached, and every
# program joins it.
set -eu

# Wine maps a few fixed addresses as it starts (the shared user data at
# 0x7ffe0000 first). With the address space randomised, the loader's own
# mappings now and then land on one of them, and wine ends at once, silently
# and with status 1 ("failed to map the shared user data", about one start in
# a thousand). Everything here, and all it starts, runs with the same fixed
# layout instead: ADDR_NO_RANDOMIZE is inherited by every child.
personality=$(cat /proc/self/personality)
if [ $((0x$personality & 0x0040000)) -eq 0 ]; then
    exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

state=$1
shift

export WINEPREFIX="$state/prefix"
# The server will not start without the prefix folder; wine fills it.
mkdir -p "$WINEPREFIX" "$state/home"
# BRISVANE_WINEDEBUG asks for wine's traces (such as +relay) instead.
export WINEDEBUG="${BRISVANE_WINEDEBUG:--all}"
# Without an X display wine falls back to its null driver, as a CI machine
# needs.
export DISPLAY="${BRISVANE_WINE_DISPLAY-}"
# Keep wine out of the user's home (menus, desktop links, downloads).
export HOME="$state/home"
export XDG_CONFIG_HOME="$state/home/.config"
export XDG_DATA_HOME="$state/home/.local/share"
export XDG_CACHE_HOME="$state/home/.cache"
# No Mono or Gecko install prompt, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A server that is never stopped ends by itself after this many idle seconds.
idle_seconds=60

start_session() {
    (
        flock 9
        # Exits at once, with status 2, when this prefix's server already runs.
        # The lock's descriptor is closed for wine: a server that kept it
        # would hold the lock for as long as it runs.
        fresh=
        [ -f "$WINEPREFIX/system.reg" ] || fresh=1
        if wineserver -p"$idle_seconds" </dev/null >/dev/null 2>&1 9>&-; then
            # A new server: boot the session, and the prefix on first use.
            wine wineboot </dev/null >/dev/null 2>&1 9>&- || {
                echo "wine-run.sh: wineboot failed (status $?) in $WINEPREFIX" >&2
                exit 1
            }
        fi
        if [ -n "$fresh" ]; then
            # Wine has neither Arial nor MS Sans Serif and draws both with a
            # serif face; Arial's metric twin looks as they do on Windows.
            for font in Arial "MS Sans Serif"; do
                wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" \
                    /d "Liberation Sans" /f </dev/null >/dev/null 2>&1 9>&- || {
                    echo "wine-run.sh: could not replace $font in $WINEPREFIX" >&2
                    exit 1
                }
            done
        fi
    ) 9>"$state/session.lock"
}

# Starts the keeper detached (tests/win32/wine_desktop_keeper.cpp says why)
# and waits until it has the desktop up; a keeper already running stays.
keep_desktop() {
    ready="$state/desktop-kept"
    rm -f "$ready"
    # At most half an hour, should nothing end the session.
    setsid wine "$1" "Z:$ready" 1800 </dev/null >/dev/null 2>&1 9>&- &
    keeper=$!
    tries=0
    until [ -e "$ready" ]; do
        # A second keeper ends at once: the first one has the desktop.
        if ! kill -0 "$keeper" 2>/dev/null; then wait "$keeper" && return 0; return 1; fi
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || return 1
        sleep 0.05
    done
}

case "${1-}" in
    --start)
        start_session
        if [ -n "${2-}" ]; then
            keep_desktop "$2" || {
                echo "wine-run.sh: $2 did not keep wine's desktop open" >&2
                exit 1
            }
        fi
        ;;
    --stop)
        (
            flock 9
            # Waits until the server has saved the registry and ended.
            wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
        ) 9>"$state/session.lock"
        ;;
    *)
        start_session
        exec wine "$@"
        ;;
esac
