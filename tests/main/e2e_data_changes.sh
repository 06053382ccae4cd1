#!/usr/bin/env bash
# The command-line tool imports while the desktop program runs. A title
# editor opened before the import and saved after it does not silently put
# tag 1's old titles back: the first save is refused and the editor stays
# open, the second overwrites (the imported sentences stay). The main
# window's next title and article come from what a later import wrote.
# Usage: e2e_data_changes.sh PROGRAM CLI   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
cli=$2
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
start_program

find_window 426 287 || fail "main window did not appear"
main_x=$X
main_y=$Y
press_main() { click $((main_x + $1)) $((main_y + $2)); }

data() { "$cli" --data-dir "$work/data" "$@"; }
# Tag 1's first title phrase and first sentence's first wording, as the file holds them.
in_file() {
    data export | /usr/bin/python3 -c '
import json, sys
tag = json.load(sys.stdin)["tags"][0]
print(tag["titleSets"][0][0][0] if sys.argv[1] == "phrase" else tag["sentences"][0][0])' "$1"
}
# Imports everything as it is, but tag 1's every title phrase set to $1 and
# every wording of its sentences to $2.
import_tag1() {
    data export >"$work/doc.json"
    /usr/bin/python3 - "$work/doc.json" "$1" "$2" <<'PY'
import json, sys
path, phrase, sentence = sys.argv[1:]
with open(path, encoding="utf-8") as f:
    doc = json.load(f)
tag = doc["tags"][0]
tag["titleSets"] = [[[phrase] * 10 for _ in range(3)] for _ in range(2)]
tag["sentences"] = [[sentence] * 3 for _ in range(40)]
with open(path, "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False)
PY
    data import "$work/doc.json" >/dev/null || fail "the import failed"
}

# Command 2 (标题造句) at 313,29 (70 x 19) opens the title editor.
press_main 348 38
find_window 1000 283 || fail "title editor did not open"
editor_x=$X
editor_y=$Y
# The first phrase box LBT(1) at 26,62 (152 x 14): its text replaced by "mine".
phrase_box() { click $((editor_x + 100)) $((editor_y + 69)); }
box_holds() {
    phrase_box
    xdotool key ctrl+a ctrl+c
    [ "$(clipboard)" = "$1" ]
}
phrase_box
xdotool key ctrl+a
xdotool type --delay 30 mine
wait_until 10 box_holds mine || fail "the phrase box holds '$(clipboard)', not mine"

import_tag1 导入短语 导入的句子。
sleep 1

# 保存并退出 at 753,244 (212 x 25): refused once, the typed text kept.
save() { click $((editor_x + 859)) $((editor_y + 256)); }
save
sleep 1
shown 1000 283 || fail "the first save after the import closed the title editor"
[ "$(in_file phrase)" = 导入短语 ] || fail "the first save wrote over the import: '$(in_file phrase)'"
box_holds mine || fail "after the refused save the phrase box holds '$(clipboard)', not mine"
save
await_hidden 1000 283 || fail "the second save did not close the title editor"
[ "$(in_file phrase)" = mine ] || fail "the second save did not overwrite: '$(in_file phrase)'"
[ "$(in_file sentence)" = 导入的句子。 ] || fail "the sentences are not the imported ones: '$(in_file sentence)'"

# A later import, then 点击生成 (314,200, 89 x 24) and a copy of the title
# box (7+5, 25+7) and of the article box (7+5, 25+31): made of the new data.
import_tag1 再次导入 再次导入的句子。
title_is_new() {
    press_main 358 212
    press_main 150 38
    [[ "$(clipboard)" == *再次导入* ]]
}
wait_until 10 title_is_new || fail "the next title is not made of the imported phrases: '$(clipboard)'"
press_main 160 150
[[ "$(clipboard)" == *再次导入的句子* ]] || fail "the next article is not made of the imported sentences: '$(clipboard)'"
exit 0
