# Shared helpers for the end-to-end scenarios. A scenario sources this file
# and calls `e2e_begin "$@"` with two arguments, the program to run and the
# folder for its logs and screenshots. It then gets:
#   - a fresh temporary folder ($E2E_TMP) holding HOME, XDG_CONFIG_HOME and
#     the program's working directory ($E2E_WORK); removed at the end;
#   - pinned locale (C.UTF-8, so the clock reads 06:30:01), time zone (UTC)
#     and no session bus or scaling settings from the caller; no system bus
#     and no sound server either, unless the scenario starts its own (the
#     program never reaches the machine's logind or sound);
#   - its own X server (Xvfb on a free display found with -displayfd) with
#     openbox as the window manager, so windows get frames, focus, placement
#     and maximizing as on a desktop;
#   - helpers to start the program (optionally under a faked wall clock),
#     await windows and files, click, type, take screenshots and read colours;
#   - on request a PulseAudio server of its own with a null sink whose sound
#     can be recorded, and a private system bus with a mock logind.
# Everything started here is stopped by an EXIT trap. A scenario ends with
# status 77 (a ctest skip) only when no X server can be started.

# shellcheck shell=bash disable=SC2034  # its globals are the scenarios' to read
set -euo pipefail

readonly E2E_SKIP_STATUS=77
# The screen's size; scripts/screenshots.sh makes it larger for a scaled program.
readonly E2E_SCREEN_WIDTH=${E2E_SCREEN_WIDTH:-1280}
readonly E2E_SCREEN_HEIGHT=${E2E_SCREEN_HEIGHT:-1024}
# How long a window, a file or a process end may take to appear under load.
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

E2E_NAME=$(basename "$0" .sh)
E2E_TMP=
E2E_XVFB_PID=
E2E_WM_PID=
E2E_PROGRAM_PID=
E2E_PROGRAM_PIDS=()
E2E_FAKETIME_LIB=
E2E_FAKE_OFFSET=
E2E_BUS_PID=
E2E_ACCESSIBLE=
E2E_PULSE_PID=
E2E_RECORDER_PID=
E2E_HELPER_PIDS=()
E2E_SYSTEM_BUS_PID=
E2E_LOGIND_PID=
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

E2E_STARTED_MS=$((${EPOCHREALTIME/./} / 1000))

# Progress notes, with the seconds since the scenario started.
e2e_log() {
    local ms=$((${EPOCHREALTIME/./} / 1000 - E2E_STARTED_MS))
    printf '[%s +%d.%03ds] %s\n' "$E2E_NAME" $((ms / 1000)) $((ms % 1000)) "$*" >&2
}

# --- start and end -----------------------------------------------------------

e2e_begin() {
    [ $# -eq 2 ] || { echo "usage: $0 PROGRAM ARTIFACT_FOLDER" >&2; exit 2; }
    E2E_PROGRAM=$(realpath -m -- "$1")
    E2E_ARTIFACTS=$(realpath -m -- "$2")
    rm -rf "$E2E_ARTIFACTS"
    mkdir -p "$E2E_ARTIFACTS"
    E2E_LOG=$E2E_ARTIFACTS/brisvane.log
    : >"$E2E_LOG"

    trap e2e_cleanup EXIT
    trap 'exit 143' TERM INT HUP

    [ -x "$E2E_PROGRAM" ] || e2e_fail "the program $E2E_PROGRAM does not exist or is not executable"
    if ! command -v Xvfb >/dev/null; then
        e2e_skip "no X server can be started: Xvfb is not installed (package xvfb)"
    fi
    local tool
    for tool in xdotool xwininfo xprop import convert openbox; do
        command -v "$tool" >/dev/null ||
            e2e_fail "$tool is missing; scripts/packages.sh lists the packages the e2e tests need"
    done

    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brisvane-e2e-$E2E_NAME.XXXXXX")
    E2E_WORK=$E2E_TMP/work
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/config" "$E2E_TMP/runtime" "$E2E_WORK"
    chmod 700 "$E2E_TMP/runtime"
    e2e_pin_environment

    e2e_start_x
    e2e_start_window_manager
}

# Nothing of the caller's desktop or locale may leak into a scenario.
e2e_pin_environment() {
    export HOME=$E2E_TMP/home
    export XDG_CONFIG_HOME=$E2E_TMP/config
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    export E2E_SETTINGS=$XDG_CONFIG_HOME/brisvane
    export TZ=UTC
    export LANG=C.UTF-8
    export LC_ALL=C.UTF-8
    export QT_QPA_PLATFORM=xcb
    unset LANGUAGE LC_TIME LC_MESSAGES WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_STYLE_OVERRIDE
    unset XAUTHORITY FAKETIME FAKETIME_TIMESTAMP_FILE LD_PRELOAD
    # No system bus, so no real logind lock, and no sound server: the
    # addresses lead nowhere, the PulseAudio client starts no server of its
    # own and the sound goes to PulseAudio alone, never straight to a sound
    # card. e2e_start_system_bus and e2e_start_sound_server set real ones.
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-system-bus
    export PULSE_SERVER=unix:$E2E_TMP/no-sound-server
    export PULSE_CLIENTCONFIG=$E2E_TMP/pulse-client.conf
    printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
    export CANBERRA_DRIVER=pulse
    unset PULSE_SINK PULSE_COOKIE CANBERRA_DEVICE
}

e2e_skip() {
    echo "SKIP [$E2E_NAME]: $*"
    exit "$E2E_SKIP_STATUS"
}

# Prints what went wrong, what is on the screen and the program's last words,
# keeps a screenshot in the artifact folder, and ends the scenario.
e2e_fail() {
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$E2E_XVFB_PID" ]; then
        local shot=$E2E_ARTIFACTS/last-screenshot.png
        if timeout 10 import -window root "png:$shot" 2>/dev/null; then
            echo "  last screenshot: $shot" >&2
        fi
        echo "  windows on screen: $(e2e_visible_window_names)" >&2
        echo "  windows not on screen: $(e2e_hidden_window_states)" >&2
        if [ -n "$E2E_WM_PID" ] && ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
            echo "  the window manager (openbox) has ended" >&2
        fi
    fi
    if [ -n "$E2E_ACCESSIBLE" ] && [ -s "$E2E_ARTIFACTS/accessible-tree.txt" ]; then
        echo "  last accessibility tree read: $E2E_ARTIFACTS/accessible-tree.txt" >&2
    fi
    if [ -s "${E2E_LOG:-}" ]; then
        echo "  program output ($E2E_LOG), last lines:" >&2
        tail -n 15 "$E2E_LOG" | sed 's/^/    /' >&2
    fi
    exit 1
}

e2e_pass() {
    echo "PASS [$E2E_NAME]"
    exit 0
}

e2e_cleanup() {
    local status=$?
    trap - EXIT
    local pid
    for pid in "${E2E_PROGRAM_PIDS[@]}"; do e2e_stop_process "$pid"; done
    # A preloaded libfaketime keeps a shared-memory segment named after the
    # process, which a killed program leaves behind.
    for pid in "${E2E_PROGRAM_PIDS[@]}"; do
        rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"
    done
    # The accessibility bus launcher and registry end with the session bus.
    [ -n "$E2E_BUS_PID" ] && e2e_stop_process "$E2E_BUS_PID"
    for pid in "${E2E_HELPER_PIDS[@]}"; do e2e_stop_process "$pid"; done
    [ -n "$E2E_RECORDER_PID" ] && e2e_stop_process "$E2E_RECORDER_PID"
    [ -n "$E2E_PULSE_PID" ] && e2e_stop_process "$E2E_PULSE_PID"
    [ -n "$E2E_LOGIND_PID" ] && e2e_stop_process "$E2E_LOGIND_PID"
    [ -n "$E2E_SYSTEM_BUS_PID" ] && e2e_stop_process "$E2E_SYSTEM_BUS_PID"
    [ -n "$E2E_WM_PID" ] && e2e_stop_process "$E2E_WM_PID"
    [ -n "$E2E_XVFB_PID" ] && e2e_stop_process "$E2E_XVFB_PID"
    if [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP_TMP:-}" ]; then rm -rf "$E2E_TMP"; fi
    exit "$status"
}

# Ends one of our own child processes: politely, then for sure.
e2e_stop_process() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# --- X server and window manager -------------------------------------------

e2e_start_x() {
    local displayfile=$E2E_TMP/display
    : >"$displayfile"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -dpi 96 \
        -nolisten tcp -noreset 3>"$displayfile" >"$E2E_ARTIFACTS/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    # Xvfb writes the display number it took, followed by a line end, once it
    # accepts connections.
    local deadline=$(($(e2e_now_ms) + 10000))
    until grep -q '^[0-9][0-9]*$' "$displayfile" 2>/dev/null; do
        if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
            wait "$E2E_XVFB_PID" 2>/dev/null || true
            E2E_XVFB_PID=
            e2e_skip "no X server can be started: Xvfb ended at once ($(tail -n 3 "$E2E_ARTIFACTS/xvfb.log" | tr '\n' ' '))"
        fi
        if (($(e2e_now_ms) > deadline)); then
            e2e_skip "no X server can be started: Xvfb gave no display within 10 s"
        fi
        sleep 0.02
    done
    DISPLAY=:$(head -n 1 "$displayfile")
    export DISPLAY
    e2e_log "X server on $DISPLAY"
}

# The window manager counts as running once it has announced itself on the
# root window (_NET_SUPPORTING_WM_CHECK). A program started earlier may map
# its window during openbox's own start-up, and openbox then never takes it:
# the window stays unmapped for good while the program runs on.
e2e_start_window_manager() {
    mkdir -p "$E2E_TMP/wm"
    HOME=$E2E_TMP/wm XDG_CONFIG_HOME=$E2E_TMP/wm XDG_CACHE_HOME=$E2E_TMP/wm \
        openbox --sm-disable >"$E2E_ARTIFACTS/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_for "the window manager (openbox) to take the screen" e2e_window_manager_running
}

e2e_window_manager_running() {
    kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox ended at once: $(tail -n 3 "$E2E_ARTIFACTS/openbox.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

# --- polling -----------------------------------------------------------------

e2e_now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# e2e_wait_for WHAT COMMAND...: runs COMMAND until it succeeds, for at most
# $E2E_TIMEOUT seconds; then fails, naming WHAT it waited for.
e2e_wait_for() {
    local what=$1
    shift
    local deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000))
    until "$@"; do
        (($(e2e_now_ms) <= deadline)) || e2e_fail "waited ${E2E_TIMEOUT} s for $what"
        sleep 0.05
    done
}

# --- the program -----------------------------------------------------------

# e2e_start_program [NAME=value ...]: starts the program in $E2E_WORK with
# the extra environment given; its output goes to the artifact folder.
e2e_start_program() {
    echo "--- start $(date +%T.%N) $*" >>"$E2E_LOG"
    local accessible=()
    [ -n "$E2E_ACCESSIBLE" ] && accessible=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    (cd "$E2E_WORK" && exec env "${accessible[@]}" "$@" "$E2E_PROGRAM") >>"$E2E_LOG" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PROGRAM_PIDS+=("$E2E_PROGRAM_PID")
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# Fails at once when the program has died, instead of waiting out a timeout.
e2e_require_running() {
    if ! e2e_program_running; then
        local status=0
        wait "$E2E_PROGRAM_PID" || status=$?
        e2e_fail "the program ended unexpectedly with status $status"
    fi
}

# e2e_expect_exit STATUS WHAT: the program must end within 3 s with STATUS.
e2e_expect_exit() {
    local expected=$1 what=$2 deadline=$(($(e2e_now_ms) + 3000))
    while e2e_program_running; do
        (($(e2e_now_ms) <= deadline)) || e2e_fail "the program still runs 3 s after $what"
        sleep 0.02
    done
    local status=0
    wait "$E2E_PROGRAM_PID" || status=$?
    [ "$status" -eq "$expected" ] || e2e_fail "the program ended with status $status after $what, expected $expected"
}

# --- windows -----------------------------------------------------------------

e2e_visible_window_names() {
    local id names=()
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        names+=("\"$(xdotool getwindowname "$id" 2>/dev/null)\"")
    done
    echo "${names[*]:-none}"
}

# The titled windows that are not on screen, with their map state and
# whether the window manager took them (a window mapped while openbox was
# still starting stays unmapped and untaken).
e2e_hidden_window_states() {
    local id states=() state taken name
    for id in $(xdotool search --name '.' 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null)
        # Qt's own helper windows and the program's group leader.
        [[ "$name" == "Qt "* || "$name" == "$(basename "$E2E_PROGRAM")" ]] && continue
        state=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p')
        [ "$state" = IsViewable ] && continue
        taken=taken
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' || taken="not taken by the window manager"
        states+=("\"$name\" ${state:-unknown}, $taken")
    done
    echo "${states[*]:-none}"
}

# e2e_find_window VAR REGEX: VAR becomes the id of the first visible window
# whose whole title matches REGEX; false when there is none.
e2e_find_window() {
    local -n _found=$1
    _found=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    [ -n "$_found" ]
}

# e2e_wait_window VAR TITLE_REGEX WHAT: waits for the window to be on screen.
e2e_wait_window() {
    local var=$1 regex=$2 what=$3
    e2e_wait_for "$what (a window titled /$regex/)" e2e_window_seen "$var" "$regex"
}

e2e_window_seen() {
    e2e_require_running
    e2e_find_window "$1" "$2"
}

# e2e_wait_window_gone TITLE_REGEX WHAT
e2e_wait_window_gone() {
    e2e_wait_for "$2 to close" e2e_no_window "$1"
}

e2e_no_window() {
    local none
    ! e2e_find_window none "$1"
}

# e2e_geometry WINDOW: sets E2E_X E2E_Y (screen position of the client area)
# and E2E_W E2E_H (its size), as the X server has them.
e2e_geometry() {
    local info
    info=$(xwininfo -id "$1") || e2e_fail "cannot read the geometry of window $1"
    E2E_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    E2E_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    E2E_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
    E2E_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# e2e_frame_extents WINDOW: sets E2E_FRAME_LEFT/RIGHT/TOP/BOTTOM, the
# decoration the window manager puts around the client area.
e2e_frame_extents() {
    local line
    line=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    IFS=', ' read -r E2E_FRAME_LEFT E2E_FRAME_RIGHT E2E_FRAME_TOP E2E_FRAME_BOTTOM <<<"${line:-0, 0, 0, 0}"
}

e2e_window_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }

# Gives the window the keyboard focus, as a click on its title would.
e2e_activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$1" ||
        e2e_fail "could not give window $1 the keyboard focus"
}

# e2e_click WINDOW X Y: a left click at client coordinates of the window.
# The pointer first goes a pixel aside: --sync waits for a move, which never
# comes when the pointer is already on the spot (a second click there).
e2e_click() {
    timeout 10 xdotool mousemove --window "$1" $(($2 + 1)) $(($3 + 1)) \
        mousemove --window "$1" --sync "$2" "$3" click 1 ||
        e2e_fail "could not click at $2,$3 of window $1"
}

# e2e_type TEXT: types into whatever has the keyboard focus.
e2e_type() { xdotool type --delay 40 -- "$1"; }

# e2e_key KEY...: presses keys by their X names (Return, alt+p, Down).
e2e_key() { xdotool key --delay 40 "$@"; }

# --- the main window ---------------------------------------------------------
# Its controls by the centres of their rectangles, in pixels of the client
# area below the menu bar.
readonly E2E_EXIT_AT=(68 190)        # "Exit", 57 x 28 at 40,176
readonly E2E_SET_ALARM_AT=(253 191)  # "Set Alarm", 122 x 30 at 192,176
readonly E2E_PM_AT=(292 140)         # "PM", 41 x 25 at 272,128
# "Back" on the alert window, 72 x 29 at 360,488 of its client area.
readonly E2E_BACK_AT=(396 502)

# Waits for the main window; sets E2E_MAIN (its id), E2E_MAIN_X/Y (the
# screen position of the window) and E2E_MENU_BAR (the height of the menu
# bar above the 225 px client area).
e2e_wait_main_window() {
    e2e_wait_window E2E_MAIN '^Brisvane $' "the main window"
    e2e_geometry "$E2E_MAIN"
    E2E_MAIN_X=$E2E_X E2E_MAIN_Y=$E2E_Y
    E2E_MENU_BAR=$((E2E_H - 225))
}

# e2e_click_main X Y: a click in the main window's client area.
e2e_click_main() { e2e_click "$E2E_MAIN" "$1" $(($2 + E2E_MENU_BAR)); }

# e2e_set_alarm TEXT: types TEXT into the entry box, which has the focus
# while the main window is active, keeps the option and clicks "Set Alarm".
e2e_set_alarm() {
    e2e_activate "$E2E_MAIN"
    e2e_type "$1"
    e2e_click_main "${E2E_SET_ALARM_AT[@]}"
}

# e2e_arm_before_six_thirty: starts the program at 6:29:40 by the faked
# clock, arms 6:30 and waits for the alert window, then moves the clock to
# 6:29:59, so that the ring comes about two real seconds later.
e2e_arm_before_six_thirty() {
    e2e_fake_clock_set "2026-12-22 06:29:40"
    e2e_fake_clock_env
    e2e_start_program "${E2E_FAKE_ENV[@]}"
    e2e_wait_main_window
    e2e_set_alarm "6:30"
    e2e_wait_window alert '^Full Screen Alert $' "the alert window after Set Alarm"
    e2e_fake_clock_set "2026-12-22 06:29:59"
}

# Ends the program as a user does: "Back" on the alert window when it is up,
# then "Exit". A program killed instead would stay registered on the
# accessibility bus and slow down the next one's start.
e2e_exit_program() {
    local alert
    if e2e_find_window alert '^Full Screen Alert $'; then
        e2e_click "$alert" "${E2E_BACK_AT[@]}"
        e2e_wait_window_gone '^Full Screen Alert $' "the alert window after Back"
    fi
    e2e_click_main "${E2E_EXIT_AT[@]}"
    e2e_expect_exit 0 "a click on Exit"
}

# --- what a screen reader sees -----------------------------------------------
# Window texts cannot be read through X; the program's accessibility tree
# (AT-SPI, which Qt serves) has them. e2e_start_accessibility gives the
# scenario a private session bus; programs started afterwards publish their
# tree on it.

e2e_start_accessibility() {
    command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (package dbus-daemon)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || e2e_fail "the accessibility bus is missing (package at-spi2-core)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "pyatspi is missing (package python3-pyatspi)"
    local addressfile=$E2E_TMP/bus-address
    : >"$addressfile"
    dbus-daemon --session --nofork --print-address=3 3>"$addressfile" >"$E2E_ARTIFACTS/dbus.log" 2>&1 &
    E2E_BUS_PID=$!
    e2e_wait_for "a private D-Bus session bus" grep -q . "$addressfile"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$addressfile")
    export DBUS_SESSION_BUS_ADDRESS
    E2E_ACCESSIBLE=1
}

# e2e_read_accessible_tree: E2E_TREE becomes the program's tree as
# accessible_tree.py prints it (also kept in the artifact folder).
e2e_read_accessible_tree() {
    E2E_TREE=$(timeout 10 /usr/bin/python3 "$E2E_HERE/accessible_tree.py" "$(basename "$E2E_PROGRAM")" 2>&1) || true
    printf '%s\n' "$E2E_TREE" >"$E2E_ARTIFACTS/accessible-tree.txt"
}

# e2e_tree_has -F|-E PATTERN
e2e_tree_has() {
    e2e_require_running
    e2e_read_accessible_tree
    grep -q "$1" -- "$2" <<<"$E2E_TREE"
}

# e2e_wait_accessible TEXT WHAT: waits until a line of the tree holds TEXT,
# such as 'label "WAKE UP !!!"'.
e2e_wait_accessible() {
    e2e_wait_for "$2 (a line holding '$1' in the accessibility tree)" e2e_tree_has -F "$1"
}

# e2e_wait_accessible_matching REGEX WHAT: the same with an extended regex.
e2e_wait_accessible_matching() {
    e2e_wait_for "$2 (a line matching /$1/ in the accessibility tree)" e2e_tree_has -E "$1"
}

# e2e_subtree TEXT: prints the first line of $E2E_TREE holding TEXT and the
# lines of everything inside that object.
e2e_subtree() {
    awk -v wanted="$1" '
        !found && index($0, wanted) { found = 1; match($0, /^ */); depth = RLENGTH; print; next }
        found { match($0, /^ */); if (RLENGTH <= depth) exit; print }' <<<"$E2E_TREE"
}

# e2e_centre_of TEXT: E2E_CX, E2E_CY become the screen centre of the first
# object in $E2E_TREE whose line holds TEXT; false when it has no extents.
e2e_centre_of() {
    local line
    line=$(grep -F -m 1 -- "$1" <<<"$E2E_TREE") || return 1
    [[ "$line" =~ @(-?[0-9]+),(-?[0-9]+)\ ([0-9]+)x([0-9]+)$ ]] || return 1
    E2E_CX=$((BASH_REMATCH[1] + BASH_REMATCH[3] / 2))
    E2E_CY=$((BASH_REMATCH[2] + BASH_REMATCH[4] / 2))
}

# e2e_click_accessible TEXT WHAT: waits for the object on screen, then clicks
# its centre.
e2e_click_accessible() {
    e2e_wait_for "$2 on screen (a showing object holding '$1' in the accessibility tree)" \
        e2e_showing_object "$1"
    timeout 10 xdotool mousemove --sync "$E2E_CX" "$E2E_CY" click 1 ||
        e2e_fail "could not click at $E2E_CX,$E2E_CY"
}

e2e_showing_object() {
    e2e_tree_has -F "$1" && e2e_centre_of "$1 [showing"
}

# e2e_actions 'ROLE "NAME"': prints the action names of the showing object
# with that role and name, one a line.
e2e_actions() {
    e2e_require_running
    timeout 10 /usr/bin/python3 "$E2E_HERE/accessible_tree.py" "$(basename "$E2E_PROGRAM")" --actions "$1" 2>&1 ||
        e2e_fail "could not read the actions of $1 in the accessibility tree"
}

# e2e_press 'ROLE "NAME"': performs the object's Press action, as a screen
# reader does when its user activates it.
e2e_press() {
    e2e_require_running
    local out
    out=$(timeout 10 /usr/bin/python3 "$E2E_HERE/accessible_tree.py" "$(basename "$E2E_PROGRAM")" --do Press "$1" 2>&1) ||
        e2e_fail "could not perform Press on $1 through the accessibility tree: $out"
}

# e2e_start_helper LOG COMMAND...: runs a watcher of the scenario's own in the
# background, its output in LOG, until the scenario ends.
e2e_start_helper() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    E2E_HELPER_PIDS+=("$!")
}

# --- sound --------------------------------------------------------------------
# A PulseAudio server of the scenario's own: no hardware, one null sink named
# e2e, whose monitor source carries what the program plays. It stays up with
# no client, and programs started afterwards reach it by PULSE_SERVER.

readonly E2E_SAMPLE_RATE=44100

e2e_start_sound_server() {
    local tool
    for tool in pulseaudio pactl parec; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (packages pulseaudio and pulseaudio-utils)"
    done
    command -v sox >/dev/null || e2e_fail "sox is missing (package sox)"
    local socket=$E2E_TMP/pulse/native
    mkdir -p "$E2E_TMP/pulse"
    # As root, PulseAudio warns that it is meant for a user; it runs all the same.
    pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --log-target=stderr \
        -L "module-null-sink sink_name=e2e rate=$E2E_SAMPLE_RATE" \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        >"$E2E_ARTIFACTS/pulseaudio.log" 2>&1 &
    E2E_PULSE_PID=$!
    export PULSE_SERVER=unix:$socket
    e2e_wait_for "the sound server to answer" e2e_sound_server_up
}

e2e_sound_server_up() {
    kill -0 "$E2E_PULSE_PID" 2>/dev/null ||
        e2e_fail "pulseaudio ended at once: $(tail -n 3 "$E2E_ARTIFACTS/pulseaudio.log")"
    pactl info >/dev/null 2>&1
}

# e2e_record_sound FILE: records the null sink's monitor into FILE, raw 16-bit
# stereo at E2E_SAMPLE_RATE, until e2e_stop_recording. Returns once sound
# data flows (an idle null sink may first finish a long block);
# E2E_RECORDING_STARTED becomes the real time, in microseconds, that the
# recording's first sample stands for.
e2e_record_sound() {
    parec --device=e2e.monitor --format=s16le --rate="$E2E_SAMPLE_RATE" --channels=2 \
        --latency-msec=20 >"$1" 2>>"$E2E_ARTIFACTS/parec.log" &
    E2E_RECORDER_PID=$!
    local deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000)) bytes=0
    while ((bytes == 0)); do
        (($(e2e_now_ms) <= deadline)) || e2e_fail "waited ${E2E_TIMEOUT} s for the recording to start"
        kill -0 "$E2E_RECORDER_PID" 2>/dev/null || e2e_fail "parec ended at once: $(tail -n 3 "$E2E_ARTIFACTS/parec.log")"
        sleep 0.01
        bytes=$(stat -c %s "$1")
    done
    # Four bytes a sample frame.
    E2E_RECORDING_STARTED=$((${EPOCHREALTIME/./} - bytes * 250000 / E2E_SAMPLE_RATE))
}

e2e_stop_recording() {
    e2e_stop_process "$E2E_RECORDER_PID"
    E2E_RECORDER_PID=
}

# e2e_sound_level FILE START LENGTH: prints the RMS amplitude (0 to 1) of the
# recording from START for LENGTH seconds.
e2e_sound_level() {
    sox -t raw -r "$E2E_SAMPLE_RATE" -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stat 2>&1 |
        sed -n 's/^RMS *amplitude: *//p'
}

# --- a system bus with logind ------------------------------------------------
# A private bus given to programs started afterwards as their system bus, with
# python3-dbusmock's logind on it. Every call the mock answers goes to
# $E2E_ARTIFACTS/logind.log.

e2e_start_system_bus() {
    command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (package dbus-daemon)"
    /usr/bin/python3 -c 'import dbusmock' 2>/dev/null || e2e_fail "dbusmock is missing (package python3-dbusmock)"
    local addressfile=$E2E_TMP/system-bus-address
    : >"$addressfile"
    # A session-type bus: its policy lets the mock own logind's name.
    dbus-daemon --session --nofork --print-address=3 3>"$addressfile" \
        >"$E2E_ARTIFACTS/system-bus.log" 2>&1 &
    E2E_SYSTEM_BUS_PID=$!
    e2e_wait_for "a private system bus" grep -q . "$addressfile"
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$addressfile")
    export DBUS_SYSTEM_BUS_ADDRESS
    /usr/bin/python3 -m dbusmock --system --template logind --logfile "$E2E_ARTIFACTS/logind.log" \
        >"$E2E_ARTIFACTS/logind.out" 2>&1 &
    E2E_LOGIND_PID=$!
    e2e_wait_for "the mock logind on the private system bus" e2e_logind_up
}

e2e_logind_up() {
    kill -0 "$E2E_LOGIND_PID" 2>/dev/null || e2e_fail "the mock logind ended at once: $(tail -n 3 "$E2E_ARTIFACTS/logind.out")"
    e2e_logind ListInhibitors >/dev/null 2>&1
}

# e2e_logind METHOD [ARGUMENT...]: calls a method of the mock logind's manager
# and prints the reply as dbus-send does.
e2e_logind() {
    local method=$1
    shift
    dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply=literal \
        --dest=org.freedesktop.login1 /org/freedesktop/login1 \
        "org.freedesktop.login1.Manager.$method" "$@"
}

# --- pictures ----------------------------------------------------------------

# e2e_screenshot FILE: the whole screen as a PNG.
e2e_screenshot() {
    timeout 10 import -window root "png:$1" 2>/dev/null || e2e_fail "could not take a screenshot into $1"
}

# e2e_pixel FILE X Y: prints "r,g,b" of one screen pixel.
e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# e2e_expect_pixel FILE X Y R,G,B WHAT
e2e_expect_pixel() {
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || e2e_fail "$5: pixel ($2,$3) of $1 is ($got), expected ($4)"
}

# e2e_count_colour FILE X Y W H CONDITION: prints how many pixels of the
# rectangle satisfy CONDITION, an awk test on r, g and b (0 to 255).
e2e_count_colour() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk "{ r = \$2; g = \$3; b = \$4; if ($6) n += \$1 } END { print n + 0 }"
}

# e2e_expect_colour FILE X Y W H CONDITION MIN WHAT: at least MIN pixels of
# the rectangle satisfy CONDITION.
e2e_expect_colour() {
    local n
    n=$(e2e_count_colour "$1" "$2" "$3" "$4" "$5" "$6")
    ((n >= $7)) || e2e_fail "$8: only $n pixels with ($6) in ${4}x${5}+${2}+${3} of $1, expected at least $7"
}

# --- files -------------------------------------------------------------------

# e2e_write_setting NAME VALUE: a settings file as the program writes it.
e2e_write_setting() {
    mkdir -p "$E2E_SETTINGS"
    printf '%s\r\n' "$2" >"$E2E_SETTINGS/$1"
}

# e2e_expect_bytes FILE WHAT FORMAT [ARGUMENT...]: FILE holds exactly the
# bytes that printf makes of FORMAT and the arguments.
e2e_expect_bytes() {
    local file=$1 what=$2 format=$3 expected=$E2E_TMP/expected.bin
    shift 3
    # shellcheck disable=SC2059  # the format is the caller's
    printf "$format" "$@" >"$expected"
    cmp -s "$expected" "$file" ||
        e2e_fail "$what: $file holds $(od -c "$file" 2>&1 | head -n 4 | tr -s ' \n' ' '), expected $(od -c "$expected" | head -n 4 | tr -s ' \n' ' ')"
}

# --- the recorder that stands in for the MP3 player ------------------------

# e2e_make_recorder FOLDER NAME LOG: an executable FOLDER/NAME that appends
# one block per launch to LOG: its argument count, each argument, its working
# directory and the time of day its (possibly faked) clock shows.
e2e_make_recorder() {
    mkdir -p "$1"
    cat >"$1/$2" <<EOF
#!/bin/bash
# Stands in for an MP3 player: notes how it was started, then ends.
block="launch
argc \$#
"
for argument in "\$@"; do block+="arg \$argument
"; done
block+="cwd \$(pwd -P)
time \$(date +%T)
end
"
printf '%s' "\$block" >>'$3'
EOF
    chmod +x "$1/$2"
}

# e2e_save_recorder_and_song FOLDER SONG LOG: the recorder as FOLDER/recorder,
# logging to LOG, saved as the player, and a small file SONG saved as the song.
e2e_save_recorder_and_song() {
    e2e_make_recorder "$1" recorder "$3"
    mkdir -p "$(dirname "$2")"
    printf 'ID3' >"$2"
    e2e_write_setting mp3song.txt "$2"
    e2e_write_setting mp3loc.txt "$1/recorder"
    e2e_write_setting mp3dir.txt "$1/"
    e2e_write_setting mp3file.txt recorder
}

# Number of completed launches in a recorder log.
e2e_launch_count() {
    if [ -f "$1" ]; then grep -c '^end$' "$1" || true; else echo 0; fi
}

e2e_launched_at_least() { (($(e2e_launch_count "$1") >= $2)); }

# --- a faked wall clock -------------------------------------------------------
# The program runs under libfaketime with the offset from real time read from
# a file, so the test can move the wall clock while the program runs. The
# monotonic clock stays real, so Qt's 500 ms timer keeps its pace. A relative
# offset (not a start-at time) gives every process the same faked clock,
# also the recorder the program starts, which inherits the settings.

e2e_find_faketime() {
    local lib
    # The thread-safe build: Qt runs threads of its own besides the GUI thread.
    for lib in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/*/faketime/libfaketime.so.1; do
        [ -f "$lib" ] && { E2E_FAKETIME_LIB=$lib; return 0; }
    done
    e2e_fail "libfaketime is missing (package faketime)"
}

# e2e_fake_clock_set "YYYY-MM-DD hh:mm:ss": from now on the faked clock shows
# that time (in UTC) and runs on at the real pace.
e2e_fake_clock_set() {
    [ -n "$E2E_FAKETIME_LIB" ] || e2e_find_faketime
    local target
    target=$(date -u -d "$1" +%s) || e2e_fail "bad time $1"
    E2E_FAKE_OFFSET=$((target - ${EPOCHREALTIME%.*}))
    e2e_write_fake_offset
}

# e2e_fake_clock_advance SECONDS: the faked clock jumps forward.
e2e_fake_clock_advance() {
    E2E_FAKE_OFFSET=$((E2E_FAKE_OFFSET + $1))
    e2e_write_fake_offset
}

e2e_write_fake_offset() {
    local sign=+ magnitude=$E2E_FAKE_OFFSET
    if ((magnitude < 0)); then sign=- magnitude=$((-magnitude)); fi
    printf '%s%ds\n' "$sign" "$magnitude" >"$E2E_TMP/faketime.rc.new"
    mv "$E2E_TMP/faketime.rc.new" "$E2E_TMP/faketime.rc"
}

# The environment that puts a process on the faked clock; for e2e_start_program.
e2e_fake_clock_env() {
    E2E_FAKE_ENV=(
        "LD_PRELOAD=$E2E_FAKETIME_LIB"
        "FAKETIME_TIMESTAMP_FILE=$E2E_TMP/faketime.rc"
        "FAKETIME_NO_CACHE=1"
        "FAKETIME_DONT_FAKE_MONOTONIC=1"
        "NO_FAKE_STAT=1"
    )
}

# The faked time of day as hh:mm:ss.
e2e_fake_clock_now() {
    e2e_fake_clock_env
    env "${E2E_FAKE_ENV[@]}" date +%T
}
