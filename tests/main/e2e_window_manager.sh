#!/usr/bin/env bash
# The program's windows as a real window manager (openbox) keeps them: with
# the main window, the info assistant, the link list and the title editor
# shown, the window manager holds every one of them above other windows
# (_NET_WM_STATE_ABOVE) and out of the task bar and the pager
# (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER), the window list
# (_NET_CLIENT_LIST) has them all, and each has a title of its own, the main
# window "Morrowleaf", so that window switchers tell them apart.
# Usage: e2e_window_manager.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
need wmctrl
start_window_manager
start_program

find_window 426 287 || fail "main window did not appear"
main_x=$X
main_y=$Y
# Command 5 (info assistant) at 313,233; command 8 (link list) at 392,78;
# command 2 (title editor) at 313,29.
click $((main_x + 348)) $((main_y + 242))
find_window 413 128 || fail "info assistant did not appear"
click $((main_x + 409)) $((main_y + 88))
find_window 239 487 || fail "link list did not appear"
links_x=$X
links_y=$Y
click $((main_x + 348)) $((main_y + 38))
find_window 1000 283 || fail "title editor did not appear"

windows=$(program_windows)
[ "$(wc -l <<<"$windows")" -eq 4 ] || fail "expected 4 shown windows, found: $windows"
# wmctrl lists the window manager's clients in hexadecimal.
listed=$(wmctrl -l | awk '{print $1}')
for window in $windows; do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    for state in _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
        window_states "$window" | grep -qx "$state" ||
            fail "window $size lacks $state: $(window_states "$window" | tr '\n' ' ')"
    done
    grep -qix "$(printf '0x%08x' "$window")" <<<"$listed" || fail "window $size is not in the window manager's list"
done
# A window that is not the active one shows its tooltips too: the mouse
# resting on the link list's help command (134,1, 16 x 14) brings up a
# tooltip window while the title editor is active.
xdotool mousemove $((links_x + 140)) $((links_y + 6))
xdotool mousemove $((links_x + 142)) $((links_y + 8))
tooltip_shown() {
    local shown
    shown=$(program_windows)
    [ -n "$(comm -13 <(sort <<<"$windows") <(sort <<<"$shown"))" ]
}
wait_until 10 tooltip_shown || fail "no tooltip on the link list while another window is active"

titles=$(for window in $windows; do window_title "$window"; done)
[ -z "$(sort <<<"$titles" | uniq -d)" ] || fail "windows share a title: $(tr '\n' '|' <<<"$titles")"
grep -qx Morrowleaf <<<"$titles" || fail "no window is titled Morrowleaf: $(tr '\n' '|' <<<"$titles")"
exit 0
