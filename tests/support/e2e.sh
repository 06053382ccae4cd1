# Shared set-up of the end-to-end scripts: sourced by each, after `set -euo pipefail`.
# Gives a private work directory (removed on exit with the program, any
# window manager and every helper process the script started), a private
# XDG_RUNTIME_DIR, HOME and XDG base directories, no session bus or input
# method of the desktop the tests were started from, and helpers that find
# the program's windows by size, press at a place and read the clipboard.
# The scripts run inside xvfb-run with a 1024x768 screen, or under a
# compositor they start themselves (weston.sh).

work=$(mktemp -d)
pid=
wm=
# Daemons and servers started for the test (session bus, input method,
# compositor): ended at exit, the last started first.
helpers=()
e2e_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    local i
    for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do
        end_process "${helpers[i]}"
    done
    rm -rf "$work" 2>/dev/null || true
}
trap e2e_cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
export HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
# Nothing of the developer's own desktop: its configuration (an input
# method's profile), its session bus and its input method stay out.
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_IM_MODULE XMODIFIERS GTK_IM_MODULE SDL_IM_MODULE \
    AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export QT_QPA_PLATFORM=xcb

fail() {
    echo "$*" >&2
    exit 1
}

# Ends the test as skipped (exit 77, the tests' SKIP_RETURN_CODE) when one
# of the commands it needs is not installed. Under CI every test package is
# installed (scripts/deps.sh), so there a missing command fails the test.
need() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || not_installed "${missing[*]}"
}

# The same for something that is not a command (a data file, a module).
not_installed() {
    [ "${CI:-}" = true ] && fail "not installed: $1 (scripts/deps.sh lists what the tests need)"
    echo "skipped: not installed: $1 (scripts/test installs what the tests need)" >&2
    exit 77
}

# Runs the command every 0.1 s until it succeeds, for at most $1 seconds.
wait_until() {
    local tries=$(($1 * 10))
    shift
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.1
    done
}

# Ends a helper process: a TERM, then up to 5 s for it to go, then a KILL.
end_process() {
    kill "$1" 2>/dev/null || return 0
    local _
    for _ in $(seq 1 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
}

# Starts the program on a fresh data directory ($work/data); its process in `pid`.
start_program() {
    "$program" --data-dir "$work/data" "$@" &
    pid=$!
}

# Starts openbox and waits until it manages the display.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    local _
    for _ in $(seq 1 100); do
        xdotool get_num_desktops >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The id of a visible window of the program of that size, or nothing.
window_of_size() {
    local id geometry
    for id in $(xdotool search --onlyvisible --class morrowleaf 2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
        if grep -q "^WIDTH=$1\$" <<<"$geometry" && grep -q "^HEIGHT=$2\$" <<<"$geometry"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits (up to 30 s) for a visible window of the program of that size; sets
# WINDOW, X and Y.
find_window() {
    local _ id
    for _ in $(seq 1 300); do
        if id=$(window_of_size "$1" "$2"); then
            WINDOW=$id
            eval "$(xdotool getwindowgeometry --shell "$id")"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# True while a visible window of the program has that size.
shown() {
    window_of_size "$1" "$2" >/dev/null
}

# Waits (up to 10 s) until no visible window of the program has that size.
await_hidden() {
    local _
    for _ in $(seq 1 100); do
        shown "$1" "$2" || return 0
        sleep 0.1
    done
    return 1
}

# A press and release of the left button at a screen place. The next click
# comes after the double-click time (Qt's 400 ms, no desktop setting it
# otherwise under Xvfb): two clicks in a row at one place stay two presses.
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.5
}

# xdotool's own double click at a screen place: two presses 100 ms apart,
# then the double-click time for whatever the presses started.
double_click() {
    xdotool mousemove "$1" "$2" click --repeat 2 --delay 100 1
    sleep 0.5
}

# The place of a window as the X server has it: sets X and Y.
window_place() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# The program's visible windows, one id a line.
program_windows() {
    xdotool search --onlyvisible --class morrowleaf 2>/dev/null || true
}

# The window manager's states of a window (_NET_WM_STATE), one atom a line.
window_states() {
    xprop -id "$1" _NET_WM_STATE | sed -n 's/^_NET_WM_STATE(ATOM) = //p' | tr -d ' ' | tr ',' '\n'
}

# The title a window manager shows for a window: _NET_WM_NAME, else WM_NAME
# (empty when it has none).
window_title() {
    local name
    name=$(xprop -id "$1" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
    [ -n "$name" ] || name=$(xprop -id "$1" -notype WM_NAME | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p')
    printf '%s\n' "$name"
}

# A picture of a window as the X server holds it (XWD), for screen_image.py.
window_picture() {
    xwd -silent -id "$1" -out "$2"
}

clipboard() {
    xclip -o -selection clipboard 2>/dev/null || true
}

# Waits (up to 10 s) until the clipboard, read by another process, holds the text.
await_clipboard() {
    local _
    for _ in $(seq 1 100); do
        [ "$(clipboard)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits for the program to end; its exit status in STATUS.
await_exit() {
    local _
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    STATUS=0
    wait "$pid" || STATUS=$?
    pid=
}
