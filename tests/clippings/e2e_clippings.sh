#!/usr/bin/env bash
# The real program on a virtual display: open the clippings window with the
# main window's command 11, copy a clipping with a click, edit another one in
# the clipping editor by real keystrokes, save it, and check the clipboard
# (read by another process) and the file's bytes.
# Usage: e2e_clippings.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
start_program

find_window 426 287 || fail "main window did not appear"
mx=$X my=$Y
# Command 11 lies at 392,159 (34 x 21).
click $((mx + 409)) $((my + 169))
find_window 240 487 || fail "clippings window did not appear"
fx=$X fy=$Y

# Row 1's box lies at 4+21, 18+2 (150 x 13): a click copies the first clipping.
click $((fx + 100)) $((fy + 26))
await_clipboard "文章、记事本、记事等粘贴此处。" || fail "row 1 copied '$(clipboard)'"

# Row 2's edit button lies at 4+2, 18+16 (17 x 13); the editor takes the keyboard.
before="$work/before.dat"
cp "$work/data/ArticleData.dat" "$before"
xdotool mousemove $((fx + 12)) $((fy + 40))
sleep 0.2
click $((fx + 12)) $((fy + 40))
find_window 318 357 || fail "clipping editor did not appear"
ex=$X ey=$Y
xdotool type --delay 20 "second clipping"
sleep 0.3
# The save button lies at 209,331 (91 x 20).
click $((ex + 254)) $((ey + 341))
await_hidden 318 357 || fail "the editor is still open after saving"

# Only clipping 2's room (2000 bytes at position 4200) changed, and it holds the text.
changed=$(cmp -l "$before" "$work/data/ArticleData.dat" | awk '{print $1}' || true)
[ -n "$changed" ] || fail "the file did not change"
for position in $changed; do
    [ "$position" -ge 4200 ] && [ "$position" -lt 6200 ] || fail "byte $position outside clipping 2 changed"
done
stored=$(dd if="$work/data/ArticleData.dat" bs=1 skip=4199 count=15 2>/dev/null)
[ "$stored" = "second clipping" ] || fail "clipping 2 holds '$stored'"

# The row shows the saved clipping and copies it.
click $((fx + 100)) $((fy + 40))
await_clipboard "second clipping" || fail "row 2 copied '$(clipboard)'"
