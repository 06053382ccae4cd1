#!/usr/bin/env bash
# Close requests from a real window manager: under openbox, a close request
# on the main window while the title editor is open ends nothing and brings
# the editor forward; Alt+F4 on the title editor saves it and gives the main
# window back; Alt+F4 on the main window ends the program and frees the
# single-copy lock, so that the next start shows the main window again, not
# the "already running" notice.
# Usage: e2e_close_requests.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
need wmctrl
start_window_manager

start_program
find_window 426 287 || fail "main window did not appear"
main=$WINDOW
main_x=$X
main_y=$Y

# Command 2 (标题造句) at 313,29 (70 x 19) opens the title editor.
click $((main_x + 348)) $((main_y + 38))
find_window 1000 283 || fail "title editor did not open"
editor=$WINDOW
editor_x=$X
editor_y=$Y
# The window manager asked to close the main window (as its Alt+F4 or a task
# bar does): the editor holds it, so nothing ends and the editor is the active window.
wmctrl -i -c "$main"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a close request on the main window ended the program while an editor was open"
shown 426 287 || fail "a close request hid the main window while an editor was open"
shown 1000 283 || fail "a close request on the main window put the editor away"
wait_until 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$editor" ||
    fail "the editor did not come forward: the active window is $(xdotool getactivewindow 2>/dev/null)"
# A new name in the name box LBT(0) at 525,15 (245 x 15), then Alt+F4 on it.
click $((editor_x + 600)) $((editor_y + 22))
xdotool key ctrl+a
xdotool type --delay 30 'closed-by-wm'
sleep 0.3
xdotool key alt+F4
await_hidden 1000 283 || fail "Alt+F4 left the title editor open"
# Saved: tag 1's name slot lies at byte 1 * 2440 - 1.
name=$(dd if="$work/data/BTData.dat" bs=1 skip=2439 count=20 2>/dev/null | tr -d ' ')
[ "$name" = "closed-by-wm" ] || fail "Alt+F4 did not save the title editor: name slot holds '$name'"

# The main window works again: regenerate (command 4 at 314,200) and copy the
# article (box at 12,56).
click $((main_x + 358)) $((main_y + 212))
click $((main_x + 160)) $((main_y + 150))
article=$(clipboard)
[ ${#article} -gt 100 ] || fail "main window did not answer after the editor closed: '$article'"

# Alt+F4 on the main window (focused by a press on its title box) ends the program.
click $((main_x + 150)) $((main_y + 38))
xdotool key alt+F4
await_exit || fail "Alt+F4 on the main window left the program running"
[ "$STATUS" -eq 0 ] || fail "the program ended with status $STATUS"

# The lock is free: a new start shows the main window, not the notice.
start_program
find_window 426 287 || fail "after Alt+F4 a new start did not show the main window"
shown 180 66 && fail "a new start showed the already-running notice"
click $((X + 150)) $((Y + 38))
xdotool key alt+F4
await_exit || fail "Alt+F4 did not end the second run"
exit 0
