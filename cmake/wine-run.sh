#!/bin/sh
# Runs Windows programs under wine in a prefix of the build's own, headless
# and quiet.
#   wine-run.sh STATE_DIR program.exe [arguments...]   run one program
#   wine-run.sh STATE_DIR --start                      start the session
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

state=$1
shift

export WINEPREFIX="$state/prefix"
# The server will not start without the prefix folder; wine fills it.
mkdir -p "$WINEPREFIX" "$state/home"
export WINEDEBUG=-all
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
            wine wineboot </dev/null >/dev/null 2>&1 9>&-
        fi
        if [ -n "$fresh" ]; then
            # Wine has neither Arial nor MS Sans Serif and draws both with a
            # serif face; Arial's metric twin looks as they do on Windows.
            for font in Arial "MS Sans Serif"; do
                wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" \
                    /d "Liberation Sans" /f </dev/null >/dev/null 2>&1 9>&-
            done
        fi
    ) 9>"$state/session.lock"
}

case "${1-}" in
    --start)
        start_session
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
