#!/usr/bin/env bash
# The main window without a mouse: with the keyboard in the window, Tab goes
# from command to command until 文章开始 has the focus, and Enter runs it: the
# article changes. Where the focus is, and the article, are read as a screen
# reader reads them (AT-SPI); the keys are real key events (xdotool). Then
# the title box is reached 22 times, by Shift+Tab from the article box and
# by Tab going round the window: every time the box tells its focus before
# anything else of itself (no caret move, no selection), which screen
# readers need to announce it.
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

# From the title box (where Enter on 文章开始 put the keyboard), 11 times to
# the article box and back, 11 times round the window to the last command and on.
title=$'text\t标题'
now=$(accessible focused morrowleaf)
[ "$now" = "$title" ] || fail "Enter on 文章开始 did not put the keyboard on the title: $now"
# (python itself in the background, so that its end can be asked of it)
/usr/bin/python3 "$accessible_tree" events morrowleaf 120 >"$work/events" &
listener=$!
helpers+=("$listener")
wait_until 10 grep -q listening "$work/events" || fail "could not listen to the accessibility bus"
keys=()
for _ in $(seq 1 11); do keys+=(Tab shift+Tab); done
for _ in $(seq 1 11); do keys+=(shift+Tab Tab); done
xdotool key --delay 200 "${keys[@]}"
arrived() { [ "$(grep -c $'^object:state-changed:focused\ttext\t标题\t1$' "$work/events")" -ge 22 ]; }
wait_until 30 arrived || fail "the title box did not get the focus 22 times: $(tr '\n' '|' <"$work/events")"
now=$(accessible focused morrowleaf)
[ "$now" = "$title" ] || fail "the keys did not end on the title box: $now"
end_process "$listener"
/usr/bin/python3 - "$work/events" <<'PY' || fail "the title box told something of itself before its focus"
import sys

arrivals, told = 0, []
for line in open(sys.argv[1], encoding="utf-8"):
    kind, role, name, detail = (line.rstrip("\n").split("\t") + ["", "", ""])[:4]
    if kind == "object:state-changed:focused" and detail == "1":
        if (role, name) == ("text", "标题"):
            arrivals += 1
            if told:
                print(f"arrival {arrivals}: before the focus: {told}")
                sys.exit(1)
        told = []
    elif kind in ("object:text-caret-moved", "object:text-selection-changed") and (role, name) == ("text", "标题"):
        told.append(kind)
if arrivals != 22:
    print(f"{arrivals} arrivals on the title box heard, not 22")
    sys.exit(1)
PY
exit 0
