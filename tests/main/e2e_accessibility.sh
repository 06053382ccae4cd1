#!/usr/bin/env bash
# The real program as a screen reader meets it: under a session bus with the
# desktop's accessibility bus (AT-SPI), the main window is on the bus at its
# place on the screen, the tag's name is a named label, and the title and
# article boxes are text that reports itself read only.
# Usage: e2e_accessibility.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/session_bus.sh"
. "$support/accessibility.sh"
start_session_bus
start_accessibility_bus
start_program

find_window 426 287 || fail "main window did not appear"
accessible wait morrowleaf 30 || fail "the program did not come onto the accessibility bus"
tree=$(accessible tree morrowleaf) || fail "could not read the program's accessible tree"

# One node a line: depth, role, name, actions, x,y,w,h, states.
node_at() { # ROLE X Y W H: the node's line, or nothing
    awk -F'\t' -v role="$1" -v place="$2,$3,$4,$5" '$2 == role && $5 == place' <<<"$tree"
}
[ -n "$(awk -F'\t' -v place="$X,$Y,426,287" '$1 == 0 && $5 == place' <<<"$tree")" ] ||
    fail "no shown window at $X,$Y (426 x 287) on the accessibility bus: $(awk -F'\t' '$1 == 0' <<<"$tree")"
# The tag name at 13,8 (290 x 14) names tag 1 of the sample data.
label=$(node_at label $((X + 13)) $((Y + 8)) 290 14)
[ "$(cut -f3 <<<"$label")" = "示列：丽江阳光客栈" ] || fail "tag name label: '$label'"
# The title box at 12,32 (295 x 13), the article box at 12,56 (295 x 220).
for box in "title $((X + 12)) $((Y + 32)) 295 13" "article $((X + 12)) $((Y + 56)) 295 220"; do
    read -r what bx by bw bh <<<"$box"
    node=$(node_at text "$bx" "$by" "$bw" "$bh")
    [ -n "$node" ] || fail "no $what box at $bx,$by on the accessibility bus"
    [[ ",$(cut -f6 <<<"$node")," == *",read only,"* ]] || fail "the $what box does not report read only: $node"
done
exit 0
