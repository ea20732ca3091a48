#!/usr/bin/env bash
# An invalid entry, 25:00 with PM: the message box captioned "Brisvane V 1.0"
# says "The time you entered was not valid." with one OK button; Enter closes
# it, and only then the alert window opens, with an empty lower text.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_start_accessibility

e2e_start_program
e2e_wait_main_window

e2e_activate "$E2E_MAIN"
e2e_type "25:00"
e2e_click_main "${E2E_PM_AT[@]}"
e2e_wait_accessible_matching '^ *radio button "PM" \[[a-z,]*checked' "PM to be selected"
e2e_click_main "${E2E_SET_ALARM_AT[@]}"
e2e_wait_window box '^Brisvane V 1\.0$' "the message box about the invalid time"
e2e_no_window '^Full Screen Alert $' || e2e_fail "the alert window opened before the message box was closed"

e2e_wait_accessible '"Brisvane V 1.0"' "the message box in the accessibility tree"
box_tree=$(e2e_subtree '"Brisvane V 1.0"')
grep -qF 'label "The time you entered was not valid."' <<<"$box_tree" ||
    e2e_fail "the message box does not say \"The time you entered was not valid.\":
$box_tree"
buttons=$(grep -c 'push button' <<<"$box_tree" || true)
if ! grep -qF 'push button "OK"' <<<"$box_tree" || [ "$buttons" -ne 1 ]; then
    e2e_fail "the message box should have exactly one button, OK:
$box_tree"
fi

e2e_activate "$box"
e2e_key Return
e2e_wait_window_gone '^Brisvane V 1\.0$' "the message box after Enter"
e2e_wait_window alert '^Full Screen Alert $' "the alert window after the message"
e2e_require_running
e2e_pass
