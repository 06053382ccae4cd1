#!/usr/bin/env bash
# The real program on a virtual display: the main window's commands 5 and 8
# to 11 show and hide the helper windows at their places (the four list
# windows one at a time), a press on an info value and on an account's user
# name puts exactly that value on the clipboard (read by another process), and
# the keyword buttons hand the browser the search address with the keyword's
# GBK bytes (a stand-in xdg-open first on PATH records what it is given).
# Usage: e2e_helper_windows.sh PROGRAM   (run inside xvfb-run with a 1024x768 screen)
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$*" >>"$OPENED"
STANDIN
chmod +x "$work/bin/xdg-open"
export OPENED="$work/opened"
export PATH="$work/bin:$PATH"
start_program

find_window 426 287 || fail "main window did not appear"
main_x=$X
main_y=$Y
# Every data file exists once the main window shows.
for file in BTData.dat WzData.dat AidData.dat WebData.dat SearchData.dat mailData.dat ArticleData.dat; do
    [ -f "$work/data/$file" ] || fail "$file was not created at start-up"
done

# Presses a main window command: 5 at 313,233 (71 x 19); 8 to 11 at 392,78 +27 each (34 x 21).
press_command() {
    case $1 in
    5) click $((main_x + 348)) $((main_y + 242)) ;;
    *) click $((main_x + 409)) $((main_y + 88 + 27 * ($1 - 8))) ;;
    esac
}
# Waits for the window of that size and checks it stands at that place.
expect_at() {
    find_window "$1" "$2" || fail "$3 did not appear"
    [ "$X,$Y" = "$4,$5" ] || fail "$3 at $X,$Y, expected $4,$5"
}
# The four list windows stand 430 right of the main window and 50 above it.
list_x=$((main_x + 430))
list_y=$((main_y - 50))
declare -A list_size=([8]="239 487" [9]="259 569" [10]="244 500" [11]="240 487")
declare -A list_name=([8]="link window" [9]="account window" [10]="keyword window" [11]="clippings window")
only_list_shown() {
    local other
    for other in 8 9 10 11; do
        [ "$other" = "$1" ] && continue
        # shellcheck disable=SC2086
        shown ${list_size[$other]} && fail "${list_name[$other]} still shown beside the ${list_name[$1]}"
    done
    return 0
}

# Command 5 shows the info assistant 7 left of the main window and 290 below its top.
press_command 5
expect_at 413 128 "info assistant" $((main_x - 7)) $((main_y + 290))
info_x=$X
info_y=$Y
# Each list command shows its window and hides the one shown before.
for number in 8 9 10 11; do
    press_command "$number"
    # shellcheck disable=SC2086
    expect_at ${list_size[$number]} "${list_name[$number]}" "$list_x" "$list_y"
    only_list_shown "$number"
done
shown 413 128 || fail "a list command hid the info assistant"
# The same command again hides its window.
press_command 11
await_hidden 240 487 || fail "command 11 did not hide the clippings window"
press_command 5
await_hidden 413 128 || fail "command 5 did not hide the info assistant"
press_command 5
find_window 413 128 || fail "command 5 did not show the info assistant again"

# Group 1's first value ("User name") lies at 63,24 (90 x 13) in the info assistant.
click $((info_x + 108)) $((info_y + 30))
await_clipboard "User name" || fail "the info value copied '$(clipboard)'"

# Account 2's user name ("Wang") lies at 6+34, 32+1+14 (45 x 13) in the account window.
press_command 9
expect_at 259 569 "account window" "$list_x" "$list_y"
click $((list_x + 60)) $((list_y + 53))
await_clipboard "Wang" || fail "the account's user name copied '$(clipboard)'"

# Keyword 9 ("化妆品"): its Baidu button at 4+137, 19+1+8*14 (17 x 13);
# keyword 1 ("我的信息在哪里？"): its Google button at 4+155, 19+1.
press_command 10
expect_at 244 500 "keyword window" "$list_x" "$list_y"
only_list_shown 10
opened() {
    local _
    for _ in $(seq 1 100); do
        [ -s "$OPENED" ] && [ "$(wc -l <"$OPENED")" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
click $((list_x + 149)) $((list_y + 138))
opened 1 || fail "the Baidu button opened nothing"
click $((list_x + 167)) $((list_y + 26))
opened 2 || fail "the Google button opened nothing"
baidu=$(sed -n 1p "$OPENED")
google=$(sed -n 2p "$OPENED")
[[ "$baidu" == http*'?wd=%BB%AF%D7%B1%C6%B7' ]] || fail "the Baidu button opened '$baidu'"
[[ "$google" == http*'?q=%CE%D2%B5%C4%D0%C5%CF%A2%D4%DA%C4%C4%C0%EF%A3%BF' ]] || fail "the Google button opened '$google'"
exit 0
