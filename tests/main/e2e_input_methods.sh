#!/usr/bin/env bash
# Chinese typed through a real input method: under a session bus, fcitx5
# with pinyin or ibus with Intelligent Pinyin (libpinyin), `nihao` and a
# space typed with real keystrokes into the title editor's first phrase box
# and into an info assistant field commit 你好 there, and the saves put it
# into the data files (read back with the command-line tool's export). A
# composition still open when the save button is pressed is committed and
# saved too. The main window's title box, which only shows and copies, takes
# no composition: pinyin typed at it leaves it pixel for pixel as it was.
# A commit that does not fit the clipping editor's 1000 characters is
# refused, and its message stays on screen (ibus sends an empty event after
# the refusal, which must not wipe it).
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
# Clipping 2 holds 999 characters: no room for 你好.
"$cli" --data-dir "$work/data" init >/dev/null
"$cli" --data-dir "$work/data" export |
    /usr/bin/python3 -c 'import json, sys; d = json.load(sys.stdin); d["clippings"][1] = "字" * 999; json.dump(d, sys.stdout)' \
        >"$work/seeded.json"
"$cli" --data-dir "$work/data" import "$work/seeded.json" >/dev/null
start_program

find_window 426 287 || fail "main window did not appear"
main=$WINDOW
main_x=$X
main_y=$Y
# Command 2 (标题造句) at 313,29 (70 x 19) opens the title editor.
click $((main_x + 348)) $((main_y + 38))
find_window 1000 283 || fail "title editor did not open"
editor_x=$X
editor_y=$Y

# Once the input method has the clicked box: its text selected, 你好 typed
# over it in pinyin and committed with the space.
type_nihao_over_box() {
    case $method in
    fcitx5) await_fcitx5_pinyin ;;
    ibus) await_ibus_focus ;;
    esac
    xdotool key ctrl+a
    xdotool type --delay 30 nihao
    xdotool key space
}

# The first phrase box LBT(1) at 26,62 (152 x 14); its text is replaced.
click $((editor_x + 100)) $((editor_y + 69))
type_nihao_over_box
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

# The title box at 12,32 (295 x 13): a click copies the title, and pinyin
# typed next changes nothing in it, neither while it keeps the focus nor
# once the keys have surely been handled (typed later into another box, they
# come out there in order).
title_box=(12 32 295 13)
click $((main_x + 100)) $((main_y + 38))
sleep 0.6 # the copy's popup goes after half a second
window_picture "$main" "$work/title-before.xwd"
xdotool type --delay 30 nihao
title_box_changed() {
    window_picture "$main" "$work/title-after.xwd"
    [ "$(/usr/bin/python3 "$support/screen_image.py" differ "$work/title-before.xwd" "$work/title-after.xwd" "${title_box[@]}")" != 0 ]
}
! wait_until 3 title_box_changed || fail "$method: pinyin typed at the read-only title box is drawn into it"

# Info assistant (command 5 at 313,233), its edit panel (command 11 at 5,29).
click $((main_x + 348)) $((main_y + 242))
find_window 413 128 || fail "info assistant did not appear"
info_x=$X
info_y=$Y
click $((info_x + 14)) $((info_y + 60))
# Field 1 at 63,24 (90 x 13): 你好 committed with the space.
click $((info_x + 100)) $((info_y + 30))
type_nihao_over_box
wait_until 10 box_holds 你好 || fail "$method: the info field holds '$(clipboard)', not 你好"
title_box_changed && fail "$method: pinyin typed at the read-only title box changed it"
# Field 2 at 63,38: the composition is still open when save (command 12 at
# 5,47) is pressed.
click $((info_x + 100)) $((info_y + 44))
xdotool key ctrl+a BackSpace
xdotool type --delay 30 nihao
sleep 1 # the composition shows a moment after the keys
click $((info_x + 14)) $((info_y + 73))
read -r first second < <("$cli" --data-dir "$work/data" export |
    /usr/bin/python3 -c 'import json, sys; g = json.load(sys.stdin)["info"][0]; print(g[0] or "-", g[1] or "-")')
[ "$first" = 你好 ] || fail "$method: info field 1 in the file is '$first', not 你好"
echo "$method: the open composition was saved as '$second'"
[ "$second" != - ] || fail "$method: the composition open at the save was lost"

# The clippings (command 11 at 392,159), row 2's edit button at 6,34.
click $((main_x + 409)) $((main_y + 169))
find_window 240 487 || fail "clippings window did not appear"
xdotool mousemove $((X + 12)) $((Y + 40))
sleep 0.2
click $((X + 12)) $((Y + 40))
find_window 318 357 || fail "clipping editor did not appear"
editor=$WINDOW
editor_x=$X
editor_y=$Y
click $((editor_x + 150)) $((editor_y + 100))
case $method in
fcitx5) await_fcitx5_pinyin ;;
ibus) await_ibus_focus ;;
esac
# The message line over the foot of the box, 9,290 (299 x 14).
message_line=(9 289 299 16)
window_picture "$editor" "$work/editor-before.xwd"
message_shown() {
    window_picture "$editor" "$work/editor-after.xwd"
    [ "$(/usr/bin/python3 "$support/screen_image.py" differ "$work/editor-before.xwd" "$work/editor-after.xwd" "${message_line[@]}")" -gt 100 ]
}
xdotool type --delay 30 nihao
xdotool key space
wait_until 10 message_shown || fail "$method: no message for a commit past the clipping's limit"
sleep 1 # whatever the input method sends after the refusal
message_shown || fail "$method: the message for a refused commit went away by itself"
# 存储并退出 at 209,331 (91 x 20).
click $((editor_x + 254)) $((editor_y + 341))
await_hidden 318 357 || fail "the clipping editor did not close on its save"
kept=$("$cli" --data-dir "$work/data" export | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["clippings"][1] == "字" * 999)')
[ "$kept" = True ] || fail "$method: clipping 2 changed although the commit was refused"
exit 0
