#!/usr/bin/env bash
# The real program as a screen reader meets it: under a session bus with the
# desktop's accessibility bus (AT-SPI), the main window is on the bus at its
# place on the screen under its title, the tag's name is a named label, the
# title and article boxes are named text that reports itself read only, the
# commands are named push buttons, and pressing 标题造句 through its action
# opens the title editor as a click does.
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
window=$(awk -F'\t' -v place="$X,$Y,426,287" '$1 == 0 && $5 == place' <<<"$tree")
[ -n "$window" ] || fail "no shown window at $X,$Y (426 x 287) on the accessibility bus: $(awk -F'\t' '$1 == 0' <<<"$tree")"
[ "$(cut -f3 <<<"$window")" = Morrowleaf ] || fail "the main window is not named Morrowleaf: $window"
# The tag name at 13,8 (290 x 14) names tag 1 of the sample data.
label=$(node_at label $((X + 13)) $((Y + 8)) 290 14)
[ "$(cut -f3 <<<"$label")" = "示列：丽江阳光客栈" ] || fail "tag name label: '$label'"
# The title box at 12,32 (295 x 13), the article box at 12,56 (295 x 220).
for box in "标题 $((X + 12)) $((Y + 32)) 295 13" "文章 $((X + 12)) $((Y + 56)) 295 220"; do
    read -r name bx by bw bh <<<"$box"
    node=$(node_at text "$bx" "$by" "$bw" "$bh")
    [ -n "$node" ] || fail "no $name box at $bx,$by on the accessibility bus"
    [ "$(cut -f3 <<<"$node")" = "$name" ] || fail "the box at $bx,$by is not named $name: $node"
    [[ ",$(cut -f6 <<<"$node")," == *",read only,"* ]] || fail "the $name box does not report read only: $node"
done

# The commands: named push buttons a screen reader can press.
buttons=$(awk -F'\t' '$2 == "push button" && $3 != "" {print $3}' <<<"$tree")
[ "$(wc -l <<<"$buttons")" -ge 12 ] || fail "fewer than 12 named push buttons: $buttons"
for name in 打开标签 标题造句 文章造句 文章开始 打开辅助 关闭 ? 打开网址搜藏 打开信息搜藏 检索关键词 打开文章搜藏; do
    grep -qxF -- "$name" <<<"$buttons" || fail "no push button named $name among: $buttons"
done
press=$(awk -F'\t' '$2 == "push button" && $3 == "标题造句"' <<<"$tree")
[ "$(cut -f5 <<<"$press")" = "$((X + 313)),$((Y + 29)),70,19" ] || fail "标题造句 is not where its picture is: $press"

# Pressing 标题造句 through AT-SPI opens the title editor (1000 x 283).
shown 1000 283 && fail "the title editor shows before 标题造句 is pressed"
accessible do morrowleaf "push button" 标题造句 Press || fail "the press action of 标题造句 failed"
find_window 1000 283 || fail "pressing 标题造句 through its action did not open the title editor"
tree=$(accessible tree morrowleaf) || fail "could not read the program's accessible tree"
awk -F'\t' '$1 == 0 {print $3}' <<<"$tree" | grep -qx 标题造句 || fail "no window named 标题造句: $(awk -F'\t' '$1 == 0' <<<"$tree")"
awk -F'\t' '$2 == "text" {print $3}' <<<"$tree" | grep -qx "第一独立标题·词组二·第3行" ||
    fail "the title editor's phrase box 13 is not named by its place"
exit 0
