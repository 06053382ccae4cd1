#!/usr/bin/env bash
# The real program on a virtual display: find the main window where it is
# centred, press command 4 (regenerate) and the article box with real mouse
# events, and read the clipboard from another process. The window's WM_CLASS
# must be the desktop entry's StartupWMClass, and it must carry an icon.
# Usage: e2e_main_window.sh PROGRAM DESKTOP_FILE   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
desktop=$2
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
start_program

# The main window is centred on the 1024 x 768 screen: (1024-426)/2, (768-287)/2.
left=299
top=240
find_window 426 287 || fail "main window did not appear"
window=$WINDOW
if [ "$X" != "$left" ] || [ "$Y" != "$top" ]; then
    fail "main window at $X,$Y, expected $left,$top"
fi
for file in BTData.dat WzData.dat; do
    [ -f "$work/data/$file" ] || fail "$file was not created"
done

press() { click "$((left + $1))" "$((top + $2))"; }

# Command 4 lies at 314,200 (89 x 24); the article box at 7+5, 25+31 (295 x 220).
press 358 212
press 160 150
first=$(clipboard)
press 358 212
press 160 150
second=$(clipboard)
# The title box at 7+5, 25+7 (295 x 13).
press 150 38
title=$(clipboard)

fail=0
# WM_CLASS = "instance", "class": a desktop matches the class to StartupWMClass.
wmclass=$(xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ "$wmclass" == *", \"$startup_class\"" ]] || { echo "main window's $wmclass, desktop entry's StartupWMClass=$startup_class" >&2; fail=1; }
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == "_NET_WM_ICON(CARDINAL) = "* ]] || { echo "main window carries no icon: ${icon:0:80}" >&2; fail=1; }
[ ${#first} -gt 100 ] || { echo "article on the clipboard too short: '$first'" >&2; fail=1; }
[[ "$first" == *。* ]] || { echo "article has no sentence: '$first'" >&2; fail=1; }
[ "$first" != "$second" ] || { echo "regenerating did not change the article" >&2; fail=1; }
[ -n "$title" ] && [ "$title" != "$second" ] || { echo "title not copied: '$title'" >&2; fail=1; }
exit $fail
