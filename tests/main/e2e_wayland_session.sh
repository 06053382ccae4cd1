#!/usr/bin/env bash
# The real program in a Wayland session (weston, headless, with Xwayland),
# started as a desktop starts it, with no platform named. With both
# WAYLAND_DISPLAY and DISPLAY set it runs on X11 through Xwayland: its main
# window is an X window of 426 x 287 that asks to stand centred on the
# screen (weston itself places X windows where it likes). With DISPLAY unset
# it runs as a Wayland client, its main window shows on weston's output, and
# its see-through parts are drawn transparent: no pixel of the key colour
# (#FF00FF, or near enough for the window's key) is on the screen.
# Usage: e2e_wayland_session.sh PROGRAM   (starts weston itself; no X server needed)
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
. "$support/e2e.sh"
. "$support/weston.sh"
need /usr/bin/python3
unset QT_QPA_PLATFORM DISPLAY
start_weston 1024 768

# Both displays: an X window on Xwayland's display.
export DISPLAY=$weston_x_display
start_program
find_window 426 287 || fail "with DISPLAY and WAYLAND_DISPLAY set, no X window of 426 x 287 on Xwayland"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
centre="$(((screen_w - 426) / 2)), $(((screen_h - 287) / 2))"
grep -q "user specified location: $centre\$" <<<"$hints" || fail "main window does not ask for the centre $centre: $hints"
kill "$pid"
await_exit || fail "the program did not end"

# Only WAYLAND_DISPLAY: a Wayland client. Nothing of it on X; its window on
# the output is every pixel that is not weston's background.
unset DISPLAY
start_program
window_shown() {
    kill -0 "$pid" 2>/dev/null || fail "with only WAYLAND_DISPLAY set the program ended"
    weston_screenshot "$work/screen.png"
    local background
    background=$(/usr/bin/python3 "$support/screen_image.py" count "$work/screen.png" "$weston_background")
    # Most of the main window is solid skin, whatever its see-through parts do.
    [ $((1024 * 768 - background)) -gt 60000 ]
}
wait_until 30 window_shown || fail "with only WAYLAND_DISPLAY set no window showed on weston's output"
magenta=$(/usr/bin/python3 "$support/screen_image.py" count "$work/screen.png" ff00ff --within 24)
[ "$magenta" = 0 ] || fail "with only WAYLAND_DISPLAY set the key colour shows: $magenta pixels"
[ -z "$(DISPLAY=$weston_x_display xdotool search --class morrowleaf 2>/dev/null)" ] ||
    fail "with only WAYLAND_DISPLAY set the program made an X window"
exit 0
