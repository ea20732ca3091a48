#!/usr/bin/env bash
# First start with no settings files: the main window comes up centred on the
# screen with its 366 x 225 client area below the menu bar, with an empty
# entry box that has the focus, AM selected, an empty alarm display and a
# clock that starts with the first tick; its window class is the one the
# desktop entry names, so a desktop ties the window to its menu entry and
# icon; nothing is written to the settings folder, and "Exit" ends the
# program at once with status 0.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

e2e_start_program
e2e_wait_main_window
e2e_log "main window ${E2E_W}x${E2E_H} at $E2E_X,$E2E_Y"
[ "$E2E_W" -eq 366 ] || e2e_fail "the main window is $E2E_W px wide, expected 366"
menu_bar=$E2E_MENU_BAR

# at X Y W H: the extents, in the tree's notation, of a control placed at
# X,Y of the client area (below the menu bar).
at() { echo "@$((E2E_X + $1)),$((E2E_Y + menu_bar + $2)) $3x$4"; }

e2e_wait_accessible '"Brisvane " [' "the main window in the accessibility tree"
window_tree=$(e2e_subtree '"Brisvane " [')
expect_control() {
    grep -qE -- "$1" <<<"$window_tree" || e2e_fail "$2: no line matching /$1/ in
$window_tree"
}
expect_control "^ *menu bar \"\" \[showing\] @$E2E_X,$E2E_Y 366x$menu_bar\$" \
    "the menu bar should fill the top $menu_bar px of the window"
expect_control " \[showing\] $(at 0 0 366 225)\$" "a 366 x 225 client area below the menu bar"
expect_control "^ *text \"Enter Alarm Time\" = \"\" \[showing,focused\] $(at 208 56 105 24)\$" "the empty entry box with the focus"
expect_control "^ *radio button \"AM\" \[showing,checked\] " "AM selected"
expect_control "^ *radio button \"PM\" \[showing\] " "PM not selected"
expect_control "^ *label \"Alarm Set\" = \"\" \[showing\] $(at 48 128 121 25)\$" "the empty alarm display"
expect_control "^ *push button \"Exit\" \[showing\] $(at 40 176 57 28)\$" "the Exit picture"
expect_control "^ *push button \"Set Alarm\" \[showing\] $(at 192 176 122 30)\$" "the Set Alarm picture"
e2e_wait_accessible_matching "^ *label \"Current Time\" = \"[0-9]{2}:[0-9]{2}:[0-9]{2}\" \[showing\] $(at 48 56 121 25)\$" \
    "the clock display to show the time after the first tick"

# Centred: openbox's frame around it may shift it by the frame's own size.
e2e_frame_extents "$E2E_MAIN"
centre_x=$((E2E_X + E2E_W / 2 - E2E_SCREEN_WIDTH / 2))
centre_y=$((E2E_Y + E2E_H / 2 - E2E_SCREEN_HEIGHT / 2))
slack_x=$((E2E_FRAME_LEFT > E2E_FRAME_RIGHT ? E2E_FRAME_LEFT + 1 : E2E_FRAME_RIGHT + 1))
slack_y=$((E2E_FRAME_TOP > E2E_FRAME_BOTTOM ? E2E_FRAME_TOP + 1 : E2E_FRAME_BOTTOM + 1))
((${centre_x#-} <= slack_x && ${centre_y#-} <= slack_y)) ||
    e2e_fail "the main window is not centred: its middle is $centre_x,$centre_y px off the screen's (frame $E2E_FRAME_LEFT,$E2E_FRAME_RIGHT,$E2E_FRAME_TOP,$E2E_FRAME_BOTTOM)"

desktop_entry=$E2E_HERE/../../app/org.example.Brisvane.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || e2e_fail "$desktop_entry names no StartupWMClass"
window_class=$(xprop -id "$E2E_MAIN" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$window_class" = "$wm_class" ] ||
    e2e_fail "the main window's class is '$window_class', the desktop entry's StartupWMClass '$wm_class'"

written=$(find "$XDG_CONFIG_HOME" -mindepth 1 | head -n 5)
[ -z "$written" ] || e2e_fail "start-up wrote to the settings folder: $written"

clicked=$(e2e_now_ms)
e2e_click_main "${E2E_EXIT_AT[@]}"
e2e_expect_exit 0 "a click on Exit"
e2e_log "the program ended $(($(e2e_now_ms) - clicked)) ms after the click on Exit"

written=$(find "$XDG_CONFIG_HOME" -mindepth 1 | head -n 5)
[ -z "$written" ] || e2e_fail "the program wrote to the settings folder: $written"
e2e_pass
