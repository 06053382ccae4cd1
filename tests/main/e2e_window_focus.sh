#!/usr/bin/env bash
# Where the keyboard is, with real clicks and real keys, under openbox or
# without a window manager: the program starts with the keyboard at the
# title; a window a click opens (the two editors, the clippings list and its
# editor, the info assistant, the tag list) has it at once, so that keys
# typed right after the window appears reach its first box (or first
# command); its way out gives it back to the command that opened it. What
# has the keyboard is read as the X server and a screen reader (AT-SPI) see
# it; what was typed is read back from the data files. Every window shown
# stands on the accessibility bus where it stands on the screen.
# Usage: e2e_window_focus.sh PROGRAM CLI none|openbox   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
cli=$2
mode=$3
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/session_bus.sh"
. "$support/accessibility.sh"
need xdotool xclip
start_session_bus
start_accessibility_bus
[ "$mode" = openbox ] && start_window_manager
start_program

find_window 426 287 || fail "main window did not appear"
main=$WINDOW
mx=$X
my=$Y
accessible wait morrowleaf 30 || fail "the program did not come onto the accessibility bus"

# The X input focus is in the window (or a window of its own inside it).
x_focus_in() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$focus" = "$1" ] || xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
# Waits until a screen reader sees the focus on ROLE NAME and the X focus is in WINDOW.
await_keyboard() {
    local role=$1 name=$2 window=$3 now
    wait_until 10 x_focus_in "$window" || fail "the X focus is not in the window $window but in $(xdotool getwindowfocus)"
    local _
    for _ in $(seq 1 30); do
        now=$(accessible focused morrowleaf)
        [ "$now" = "$role"$'\t'"$name" ] && return 0
        sleep 0.2
    done
    fail "the keyboard is not at $role '$name' but at '$now'"
}
# Every shown window of the program is on the accessibility bus at its place on the screen.
windows_where_they_are() {
    local tree window place X Y WIDTH HEIGHT SCREEN
    tree=$(accessible tree morrowleaf) || fail "could not read the accessible tree"
    for window in $(program_windows); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        place="$X,$Y,$WIDTH,$HEIGHT"
        # Tooltips and the copy's "ok!" are no windows of a screen reader's.
        [ "$WIDTH" -gt 30 ] || continue
        awk -F'\t' -v place="$place" '$1 == 0 && $5 == place {found = 1} END {exit !found}' <<<"$tree" ||
            fail "no window at $place on the accessibility bus: $(awk -F'\t' '$1 == 0' <<<"$tree" | tr '\n' '|')"
    done
}
exported() {
    "$cli" --data-dir "$work/data" export | /usr/bin/python3 -c "import json, sys; d = json.load(sys.stdin); print($1)"
}

await_keyboard text 标题 "$main"

# Each editor: keys typed as soon as it shows go into its first box; Escape
# saves, and the keyboard is back on the command.
editor_case() { # X Y WIDTH HEIGHT BOX COMMAND TYPED DATA
    click $((mx + $1)) $((my + $2))
    find_window "$3" "$4" || fail "$6 did not open its window"
    local editor=$WINDOW
    xdotool type "$7"
    await_keyboard text "$5" "$editor"
    xdotool key Escape
    await_hidden "$3" "$4" || fail "Escape did not close the window of $6"
    await_keyboard "push button" "$6" "$main"
    [[ "$(exported "$8")" == *"$7"* ]] || fail "the keys typed into $5 are not in the file: $(exported "$8")"
}
editor_case 348 38 1000 283 "第一独立标题·词组一·第1行" 标题造句 kbd 'd["tags"][0]["titleSets"][0][0][0]'
editor_case 348 61 988 686 "第1句的第一种说法" 文章造句 qzx 'd["tags"][0]["sentences"][0][0]'

# The clippings list: the keyboard at its first clipping, which Enter copies.
click $((mx + 409)) $((my + 169))
find_window 240 487 || fail "the clippings list did not appear"
clippings=$WINDOW
fx=$X
fy=$Y
await_keyboard text "第1行·收藏文章" "$clippings"
xdotool key Return
first=$(exported 'd["clippings"][0]')
await_clipboard "$first" || fail "Enter on the first clipping did not copy it: '$(clipboard)'"
# Its editor from row 1's edit button (2,2 on the list at 4,18), once the
# copy's "ok!" (23 x 15, over the button) is gone: typing goes into the
# clipping; its save gives the keyboard back to the button.
await_hidden 23 15 || fail "the copy's confirmation stays"
click $((fx + 12)) $((fy + 26))
find_window 318 357 || fail "the clipping editor did not appear"
xdotool type uvw
await_keyboard text "第1号收藏文章" "$WINDOW"
windows_where_they_are
click $((X + 254)) $((Y + 341))
await_hidden 318 357 || fail "the clipping editor did not close on save"
await_keyboard "push button" 编辑第1行 "$clippings"
[[ "$(exported 'd["clippings"][0]')" == *uvw* ]] || fail "the typed keys are not in clipping 1"
xdotool key Escape
await_hidden 240 487 || fail "Escape did not hide the clippings list"
await_keyboard "push button" 打开文章搜藏 "$main"

# The info assistant: its first field, which Enter copies.
click $((mx + 348)) $((my + 242))
find_window 413 128 || fail "the info assistant did not appear"
await_keyboard text "第1格·用户名" "$WINDOW"
windows_where_they_are
xdotool key Return
await_clipboard "$(exported 'd["info"][0][0]')" || fail "Enter on the first field did not copy it: '$(clipboard)'"
xdotool key Escape
await_hidden 413 128 || fail "Escape did not hide the info assistant"
await_keyboard "push button" 打开辅助 "$main"

# The tag list: the arrows choose at once, Enter picks, the keyboard is back on 打开标签.
click $((mx + 349)) $((my + 15))
second=$(exported 'd["tags"][1]["name"]')
wait_until 10 x_focus_in "$main" || fail "the tag list's window lost the X focus"
sleep 0.5
xdotool key Down
sleep 0.5
xdotool key Return
await_keyboard "push button" 打开标签 "$main"
picked() { accessible tree morrowleaf | awk -F'\t' '$2 == "label" {print $3}' | grep -qxF -- "$second"; }
wait_until 10 picked || fail "Down and Enter in the tag list did not pick tag 2 ($second)"
exit 0
