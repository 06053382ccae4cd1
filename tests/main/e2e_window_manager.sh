#!/usr/bin/env bash
# The program's windows as a real window manager (openbox) keeps them: with
# the main window, the info assistant, the link list and the title editor
# shown, the window manager holds every one of them above other windows
# (_NET_WM_STATE_ABOVE), and the window list (_NET_CLIENT_LIST) has them all.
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
click $((main_x + 348)) $((main_y + 38))
find_window 1000 283 || fail "title editor did not appear"

windows=$(program_windows)
[ "$(wc -l <<<"$windows")" -eq 4 ] || fail "expected 4 shown windows, found: $windows"
# wmctrl lists the window manager's clients in hexadecimal.
listed=$(wmctrl -l | awk '{print $1}')
for window in $windows; do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    window_states "$window" | grep -qx _NET_WM_STATE_ABOVE ||
        fail "window $size is not kept above: $(window_states "$window" | tr '\n' ' ')"
    grep -qix "$(printf '0x%08x' "$window")" <<<"$listed" || fail "window $size is not in the window manager's list"
done
exit 0
