#!/usr/bin/env bash
# The posting log from a real copy click: tag 1 is given a single title, the
# title box is pressed with a real mouse event (the clipboard read by another
# process), and after the next generation, which lands on the same title,
# the title box carries its "posted before" mark; the log holds one row,
# that title.
# Usage: e2e_posted_marks.sh PROGRAM CLI   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
cli=$2
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
need python3 xclip xwd

# Tag 1 with one phrase in each group of title set A and nothing in set B.
data="$work/data"
"$cli" --data-dir "$data" init
"$cli" --data-dir "$data" export --output "$work/all.json"
python3 - "$work/all.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path, encoding="utf-8"))
sets = doc["tags"][0]["titleSets"]
for s, groups in enumerate(sets):
    for g, group in enumerate(groups):
        for k in range(len(group)):
            group[k] = ["古城客栈", "温馨舒适", "欢迎入住"][g] if s == 0 and k == 0 else ""
json.dump(doc, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
"$cli" --data-dir "$data" import "$work/all.json"
[ "$("$cli" --data-dir "$data" stats --tag 1 --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["titles"])')" = 1 ] ||
    fail "tag 1 should give one title"
title="古城客栈温馨舒适欢迎入住"
[ ! -e "$data/PostLog.sqlite" ] || fail "the log exists before anything was posted"

start_program
left=299
top=240
find_window 426 287 || fail "main window did not appear"
window=$WINDOW
press() { click "$((left + $1))" "$((top + $2))"; }

# The title box's mark: orange, in the box's top right corner (Pic0 at 7,25;
# the mark at 263,8 in it, 36 x 11).
MarkColour=C06000
mark_pixels() {
    window_picture "$window" "$work/window.xwd"
    python3 "$(dirname "${BASH_SOURCE[0]}")/../support/screen_image.py" count "$work/window.xwd" "$MarkColour" 270 33 36 11
}
before=$(mark_pixels)
[ "$before" -eq 0 ] || fail "a mark before anything was posted ($before pixels)"

# Copy the title: the box at 7+5, 25+7 (295 x 13).
press 150 38
await_clipboard "$title" || fail "title not copied: '$(clipboard)'"
# Generate again (command 4 at 314,200): the same title shows, marked.
press 358 212
wait_until 10 test "$(mark_pixels)" -gt 100 || fail "no mark on the title box after the same title came again ($(mark_pixels) pixels)"

rows=$("$cli" --data-dir "$data" history --format json)
[ "$(printf '%s\n' "$rows" | grep -c .)" = 1 ] || fail "the log should hold one row: $rows"
printf '%s\n' "$rows" | python3 -c '
import json, sys
row = json.loads(sys.stdin.readline())
assert row["kind"] == "title" and row["tag"] == "1" and row["text"] == sys.argv[1], row
' "$title" || fail "the row is not the copied title: $rows"
exit 0
