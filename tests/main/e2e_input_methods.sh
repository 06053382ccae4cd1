#!/usr/bin/env bash
# Chinese typed through a real input method: under a session bus, fcitx5
# with pinyin or ibus with Intelligent Pinyin (libpinyin), `nihao` and a
# space typed with real keystrokes into the title editor's first phrase box
# commit 你好 there, and the editor's save puts it into the data file (read
# back with the command-line tool's export).
# Usage: e2e_input_methods.sh PROGRAM CLI fcitx5|ibus   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
cli=$2
method=$3
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/session_bus.sh"
. "$support/$method.sh"
start_session_bus
case $method in
fcitx5) start_fcitx5 ;;
ibus) start_ibus ;;
esac
start_program

find_window 426 287 || fail "main window did not appear"
# Command 2 (标题造句) at 313,29 (70 x 19) opens the title editor.
click $((X + 348)) $((Y + 38))
find_window 1000 283 || fail "title editor did not open"
editor_x=$X
editor_y=$Y

# The first phrase box LBT(1) at 26,62 (152 x 14); its text is replaced.
click $((editor_x + 100)) $((editor_y + 69))
case $method in
fcitx5) await_fcitx5_pinyin ;;
ibus) await_ibus_focus ;;
esac
xdotool key ctrl+a
xdotool type --delay 30 nihao
xdotool key space
# The commit reaches the box a moment after the keys: the box's own copy
# (read by another process) shows when it is there.
box_holds() {
    xdotool key ctrl+a ctrl+c
    [ "$(clipboard)" = "$1" ]
}
wait_until 10 box_holds 你好 || fail "$method: the phrase box holds '$(clipboard)', not 你好"

# 保存并退出 at 753,244 (212 x 25) saves the tag and closes the editor.
click $((editor_x + 859)) $((editor_y + 256))
await_hidden 1000 283 || fail "the title editor did not close on its save"
phrase=$("$cli" --data-dir "$work/data" export |
    /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["tags"][0]["titleSets"][0][0][0])')
[ "$phrase" = 你好 ] || fail "$method: tag 1's first phrase in the file is '$phrase', not 你好"
exit 0
