#!/usr/bin/env bash
# The main window without a mouse: with the keyboard in the window, Tab goes
# from command to command until 文章开始 has the focus, and Enter runs it: the
# article changes. Where the focus is, and the article, are read as a screen
# reader reads them (AT-SPI); the keys are real key events (xdotool).
# Usage: e2e_keyboard.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/session_bus.sh"
. "$support/accessibility.sh"
need xdotool
start_session_bus
start_accessibility_bus
start_program

find_window 426 287 || fail "main window did not appear"
accessible wait morrowleaf 30 || fail "the program did not come onto the accessibility bus"
before=$(accessible text morrowleaf text 文章) || fail "could not read the article box"
[ ${#before} -gt 100 ] || fail "article too short: '$before'"

# The keyboard goes to the window the user clicked: the title box (the click
# copies the title and changes nothing).
click $((X + 12 + 20)) $((Y + 32 + 6))
# Tab by Tab, each time once the focus has moved (a screen reader hears of
# every move), until 文章开始 has it.
target=$'push button\t文章开始'
now=$(accessible focused morrowleaf)
tabs=0
while [ "$now" != "$target" ]; do
    ((++tabs <= 20)) || fail "20 Tabs did not bring the focus to 文章开始 (last: $now)"
    xdotool key Tab
    now=$(accessible focused morrowleaf "$now")
done
after=$(accessible text morrowleaf text 文章)
[ "$after" = "$before" ] || fail "moving the focus changed the article"
xdotool key Return
changed() {
    after=$(accessible text morrowleaf text 文章) && [ "$after" != "$before" ] && [ ${#after} -gt 100 ]
}
wait_until 10 changed || fail "Enter on 文章开始 did not change the article: '$after'"
exit 0
