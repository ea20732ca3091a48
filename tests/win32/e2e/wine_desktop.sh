# Helpers for the end-to-end runs of the Windows program under wine, on top
# of the Linux scenarios' harness (tests/e2e/harness.sh): its own X server
# with openbox, window waits, clicks and typing. A scenario sources this file
# and calls `wine_begin WINE_RUN STATE_DIR ARTIFACT_FOLDER`:
#   WINE_RUN   cmake/wine-run.sh, which runs programs in a prefix of its own
#   STATE_DIR  that prefix's folder, kept between runs (booting a new one
#              takes seconds); its session shows windows on this X server
# It then gets $WINE_C (drive C of the prefix, as a Linux path), wine_start
# to start a Windows program as the harness's program, and wine_path to
# turn a Linux path into wine's Windows one. The wine session ends with the
# scenario.

# shellcheck shell=bash disable=SC2034  # its globals are the scenarios' to read
# Wine starts programs more slowly than Linux does, the more so on a busy
# two-core machine: every wait may take twice the harness's default.
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
# shellcheck source=../../e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/harness.sh"

WINE_RUN=
WINE_STATE=

wine_begin() {
    [ $# -eq 3 ] || { echo "usage: wine_begin WINE_RUN STATE_DIR ARTIFACT_FOLDER" >&2; exit 2; }
    WINE_RUN=$(realpath -- "$1")
    WINE_STATE=$(realpath -m -- "$2")
    command -v wine >/dev/null || e2e_fail "wine is missing (packages wine and wine64)"
    # The harness starts a program of its own; here it is this wrapper,
    # which runs the Windows program named by WINE_PROGRAM in the session.
    local wrapper
    wrapper=$(mktemp "${TMPDIR:-/tmp}/brisvane-wine-program.XXXXXX")
    cat >"$wrapper" <<WRAPPER
#!/bin/sh
exec "$WINE_RUN" "$WINE_STATE" "\$WINE_PROGRAM"
WRAPPER
    chmod +x "$wrapper"
    e2e_begin "$wrapper" "$3"
    mv "$wrapper" "$E2E_TMP/wine-program"
    E2E_PROGRAM=$E2E_TMP/wine-program
    trap 'wine_end $?' EXIT

    export BRISVANE_WINE_DISPLAY=$DISPLAY
    # A server left from an earlier run would show windows on its display.
    "$WINE_RUN" "$WINE_STATE" --stop
    "$WINE_RUN" "$WINE_STATE" --start
    WINE_C=$WINE_STATE/prefix/drive_c
    [ -d "$WINE_C" ] || e2e_fail "the wine prefix has no drive C: $WINE_C"
    e2e_log "wine session on $DISPLAY"
}

# wine_end STATUS: the EXIT trap; ends everything and exits with STATUS.
wine_end() {
    local status=$1 pid
    set +e
    # The programs first, then the session, then the X server.
    for pid in "${E2E_PROGRAM_PIDS[@]}"; do e2e_stop_process "$pid"; done
    E2E_PROGRAM_PIDS=()
    [ -n "$WINE_STATE" ] && "$WINE_RUN" "$WINE_STATE" --stop
    # The harness's own clean-up reads the status from $?.
    (exit "$status")
    e2e_cleanup
}

# wine_start WINDOWS_PROGRAM [NAME=value ...]: starts the program (a Linux
# path or a Windows one) in $E2E_WORK, with the extra environment given.
wine_start() {
    local program=$1
    shift
    e2e_start_program WINE_PROGRAM="$program" "$@"
}

# wine_path LINUX_PATH: the path as the Windows programs see it.
wine_path() {
    local path
    path=$(realpath -m -- "$1")
    case "$path" in
        "$WINE_C"/*) path="C:${path#"$WINE_C"}" ;;
        *) path="Z:$path" ;;
    esac
    printf '%s\n' "${path//\//\\}"
}
