# Shared set-up of the end-to-end scripts: sourced by each, after `set -euo pipefail`.
# Gives a private work directory (removed on exit with the program and any
# window manager), a private XDG_RUNTIME_DIR and HOME, and helpers that find
# the program's windows by size, press at a place and read the clipboard.
# The scripts run inside xvfb-run with a 1024x768 screen.

work=$(mktemp -d)
pid=
wm=
e2e_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    rm -rf "$work"
}
trap e2e_cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
export HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
export QT_QPA_PLATFORM=xcb

fail() {
    echo "$*" >&2
    exit 1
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

# A press and release of the left button at a screen place.
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3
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
