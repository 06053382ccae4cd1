#!/usr/bin/env bash
# The main job with a real screen reader and the keyboard alone: Orca on the
# accessibility bus, under openbox, speaking through speech-dispatcher into
# nothing; what Orca says is read from its debug output line by line. The
# program starts with the keyboard at the title and Orca reads it whole;
# every arrival on the title box by Tab and Shift+Tab reads it whole again;
# Tab to 文章开始 and Enter reads the new title; Enter copies it and Orca says
# 已复制 (and, the second time, 已发布过 1 次); Tab to 标题造句 and Enter opens
# the title editor, read with its first box; a key typed goes into that box;
# Escape saves and Orca is back on 标题造句 in the main window.
# Usage: e2e_screen_reader.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
# With MORROWLEAF_ORCA_TRANSCRIPT set, what Orca said is also written there.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/session_bus.sh"
. "$support/accessibility.sh"
. "$support/orca.sh"
need xdotool xclip
start_session_bus
start_accessibility_bus
start_window_manager
start_screen_reader
start_program

find_window 426 287 || fail "main window did not appear"
accessible wait morrowleaf 60 || fail "the program did not come onto the accessibility bus"

transcript() {
    screen_reader_speech
}
# Waits (up to 30 s) until Orca, after the mark, said the lines in this
# order (others between them); a line matches said with or without the
# full stop Orca adds, or, written "^line", as the start of what was said.
# Sets MARK to after the last one.
hear() {
    local mark=$1 _
    shift
    for _ in $(seq 1 300); do
        local found
        if found=$(screen_reader_since "$mark" | awk -v start="$mark" '
            BEGIN { n = ARGC - 1; for (i = 1; i <= n; i++) want[i] = ARGV[i]; ARGC = 1; k = 1 }
            k <= n {
                w = want[k]
                if ($0 == w || $0 == w "." || (w ~ /^\^/ && index($0, substr(w, 2)) == 1)) {
                    k++
                    if (k > n) { print start + NR; exit 0 }
                }
            }
            END { if (k <= n) exit 1 }' "$@"); then
            MARK=$found
            return 0
        fi
        sleep 0.1
    done
    echo "Orca did not say, in this order: $*" >&2
    echo "it said since: $(screen_reader_since "$mark" | tr '\n' '|')" >&2
    echo "the keyboard is at: $(accessible focused morrowleaf | tr '\t' ' ')" >&2
    [ -z "${MORROWLEAF_ORCA_DEBUG:-}" ] || cp "$orca_debug" "$MORROWLEAF_ORCA_DEBUG"
    exit 1
}
# The next thing Orca says after the mark that names a focus.
next_focus() {
    local _ line
    for _ in $(seq 1 300); do
        line=$(screen_reader_since "$1" | grep -m1 -E ' (push button|read only text|text|label|list)\.$') && {
            printf '%s\n' "$line"
            return 0
        }
        sleep 0.1
    done
    return 1
}
# Tab until Orca says NAME push button (at most 15 times).
tab_to() {
    local _ heard
    for _ in $(seq 1 15); do
        MARK=$(screen_reader_mark)
        xdotool key Tab
        heard=$(next_focus "$MARK") || fail "Tab brought no focus Orca spoke of: $(screen_reader_since "$MARK" | tr '\n' '|')"
        [ "$heard" = "$1 push button." ] && return 0
    done
    fail "15 Tabs did not bring Orca to $1"
}

# The keyboard starts at the title, and Orca reads it whole.
title=$(accessible text morrowleaf text 标题)
[ -n "$title" ] || fail "no title at start"
hear 0 "标题 read only text" "$title"

# Every arrival on the title box, from the article box and back, reads it whole.
for round in 1 2 3 4 5; do
    mark=$MARK
    xdotool key Tab
    hear "$mark" "文章 read only text"
    mark=$MARK
    xdotool key shift+Tab
    hear "$mark" "标题 read only text" "$title" || fail "arrival $round on the title box was not read whole"
done

# Tab to 文章开始; Enter reads the new title.
tab_to 文章开始
mark=$(screen_reader_mark)
xdotool key Return
hear "$mark" "标题 read only text"
title=$(accessible text morrowleaf text 标题)
hear "$mark" "标题 read only text" "$title"

# Enter copies it: 已复制; again after Shift+Tab, and it was posted once before.
mark=$MARK
xdotool key Return
hear "$mark" "已复制 label"
await_clipboard "$title" || fail "Enter on the title did not copy it: '$(clipboard)'"
mark=$MARK
xdotool key shift+Tab
hear "$mark" "标题 read only text" "$title" "^已发布过 1 次，最近一次"
mark=$MARK
xdotool key Return
hear "$mark" "已复制，已发布过 1 次 label"

# Tab to 标题造句; Enter opens the title editor with its first box.
tab_to 标题造句
mark=$(screen_reader_mark)
xdotool key Return
hear "$mark" "标题造句 frame" "第一独立标题·词组一·第1行 text"
box=$(accessible text morrowleaf text "第一独立标题·词组一·第1行")
mark=$MARK
xdotool key x
typed() { [ "$(accessible text morrowleaf text "第一独立标题·词组一·第1行")" != "$box" ]; }
wait_until 10 typed || fail "the key typed did not reach the editor's first box"
[[ "$(accessible text morrowleaf text "第一独立标题·词组一·第1行")" == *x* ]] || fail "x is not in the first box"

# Escape saves and leaves: back on 标题造句 in the main window.
mark=$(screen_reader_mark)
xdotool key Escape
await_hidden 1000 283 || fail "Escape did not close the title editor"
hear "$mark" "Morrowleaf frame" "标题造句 push button"

if [ -n "${MORROWLEAF_ORCA_TRANSCRIPT:-}" ]; then
    transcript >"$MORROWLEAF_ORCA_TRANSCRIPT" || fail "could not write $MORROWLEAF_ORCA_TRANSCRIPT"
fi
echo "What Orca said:"
transcript
exit 0
