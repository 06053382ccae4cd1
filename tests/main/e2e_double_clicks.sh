#!/usr/bin/env bash
# One press, one action, with xdotool's own double click (two presses 100 ms
# apart) on the real program, under openbox or without a window manager:
# a double click on the title box copies once and records one posting; one
# on the link list's command shows the list and leaves it shown; one on the
# title editor's command opens the editor under the pointer, which then
# stays where it opened as the mouse moves on, and saves nothing changed.
# A window moves only while the mouse is held from a press on its
# background: neither a click nor a double click there leaves it on the
# pointer, and a drag ends where its button is let go.
# Usage: e2e_double_clicks.sh PROGRAM CLI openbox|none   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
cli=$2
manager=$3
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
need xdotool xclip
[ "$manager" = none ] || start_window_manager
start_program

find_window 426 287 || fail "main window did not appear"
main_x=$X
main_y=$Y
postings() { "$cli" --data-dir "$work/data" history --format json | grep -c . || true; }

# The title box at 7+5, 25+7 (295 x 13): copied once, recorded once.
double_click $((main_x + 150)) $((main_y + 38))
wait_until 10 test -n "$(clipboard)" || fail "the double click copied nothing"
title=$(clipboard)
sleep 0.5
count=$(postings)
[ "$count" = 1 ] || fail "a double click on the title box recorded $count postings: $("$cli" --data-dir "$work/data" history)"
"$cli" --data-dir "$work/data" history | grep -qF "$title" || fail "the posting is not the title '$title'"

# Command 8 (网址, 392,78, 34 x 21) shows the link list 430 right of the
# main window and 50 above it; the second press does not hide it again.
double_click $((main_x + 409)) $((main_y + 88))
find_window 239 487 || fail "the link list did not show"
links=$WINDOW
list_x=$X
list_y=$Y
sleep 0.5
shown 239 487 || fail "the second press of the double click hid the link list again"

# Moves the mouse away in steps, as a hand does, then checks that the
# window is still at X0,Y0.
expect_still() {
    xdotool mousemove_relative -- 40 30
    sleep 0.2
    xdotool mousemove_relative -- 60 45
    sleep 0.5
    window_place "$1"
    [ "$X,$Y" = "$2,$3" ] || fail "$4: the window went from $2,$3 to $X,$Y with the mouse"
}
# The link list's background at 60,8 (between its title and its commands).
background_x=$((list_x + 60))
background_y=$((list_y + 8))
click "$background_x" "$background_y"
expect_still "$links" "$list_x" "$list_y" "a click on the background"
double_click "$background_x" "$background_y"
expect_still "$links" "$list_x" "$list_y" "a double click on the background"

# A drag: held from the background, moved, let go; the window moves as far
# as the mouse did and stays there when the mouse moves on.
xdotool mousemove "$background_x" "$background_y" mousedown 1
sleep 0.3
for step in 1 2 3 4; do
    xdotool mousemove $((background_x - 10 * step)) $((background_y + 8 * step))
    sleep 0.1
done
xdotool mouseup 1
sleep 0.5
moved_x=$((list_x - 40))
moved_y=$((list_y + 32))
window_place "$links"
[ "$X,$Y" = "$moved_x,$moved_y" ] || fail "the drag took the link list from $list_x,$list_y to $X,$Y, not $moved_x,$moved_y"
expect_still "$links" "$moved_x" "$moved_y" "after the drag's release"

# Command 2 (标题造句, 313,29, 70 x 19): the title editor opens centred,
# under the pointer, where the second press lands on its background.
before=$(md5sum <"$work/data/BTData.dat")
double_click $((main_x + 348)) $((main_y + 38))
find_window 1000 283 || fail "the title editor did not open"
editor=$WINDOW
editor_x=$X
editor_y=$Y
expect_still "$editor" "$editor_x" "$editor_y" "the title editor opened by a double click"
# Its save-and-leave (753,244, 212 x 25) writes the tag as it was loaded.
click $((editor_x + 859)) $((editor_y + 256))
await_hidden 1000 283 || fail "the title editor did not close"
[ "$(md5sum <"$work/data/BTData.dat")" = "$before" ] || fail "the title editor saved a change nobody typed"
exit 0
