#!/usr/bin/env bash
# What a screen reader finds through AT-SPI: the windows as frames named by
# their captions, the picture buttons as push buttons with a Press action,
# and the entry box and the two displays named by the captions above them.
# Pressing "Set Alarm" through the reader arms the alarm typed in the entry
# box; "Back" and "Exit" work the same way, and the program ends with
# status 0.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

e2e_start_program
e2e_wait_main_window
e2e_wait_accessible_matching '^ *label "Current Time" = "[0-9]{2}:[0-9]{2}:[0-9]{2}" \[showing\]' \
    "the clock display, named by its caption, to show the time"
main_tree=$(e2e_subtree 'frame "Brisvane " [')
for line in 'push button "Exit" [showing]' 'push button "Set Alarm" [showing]' \
    'text "Enter Alarm Time" = "" [showing,focused]' 'label "Alarm Set" = "" [showing]'; do
    grep -qF -- "$line" <<<"$main_tree" || e2e_fail "the main window lacks '$line':
$main_tree"
done
for button in Exit "Set Alarm"; do
    actions=$(e2e_actions "push button \"$button\"")
    grep -qx Press <<<"$actions" || e2e_fail "\"$button\" offers no Press action, only: $actions"
done

# The entry box has the focus; the reader's user types and presses "Set Alarm".
e2e_activate "$E2E_MAIN"
e2e_type "6:30"
e2e_wait_accessible 'text "Enter Alarm Time" = "6:30"' "the typed time in the entry box"
e2e_press 'push button "Set Alarm"'
e2e_wait_accessible 'label "Alarm Set" = "06:30:00" [showing]' "the alarm display to show the alarm Press armed"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after Press on Set Alarm"
e2e_wait_accessible 'frame "Full Screen Alert " [' "the alert window as a frame named by its caption"
grep -qF 'push button "Back" [showing]' <<<"$(e2e_subtree 'frame "Full Screen Alert " [')" ||
    e2e_fail "the alert window has no push button Back"
e2e_press 'push button "Back"'
e2e_wait_window_gone '^Full Screen Alert $' "the alert window after Press on Back"

# The credits window, from its menu by the keyboard.
e2e_activate "$E2E_MAIN"
e2e_key alt+c
e2e_wait_accessible 'menu item "Credtis..." [showing' "the Credits menu after Alt+C"
e2e_key Return
e2e_wait_window credits '^Brisvane Credits$' "the credits window"
e2e_wait_accessible 'frame "Brisvane Credits" [' "the credits window as a frame named by its caption"
e2e_press 'push button "Back"'
e2e_wait_window_gone '^Brisvane Credits$' "the credits window after Press on Back"

e2e_press 'push button "Exit"'
e2e_expect_exit 0 "Press on Exit"
e2e_pass
