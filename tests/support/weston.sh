# A Wayland session without a screen: weston's headless back end with the
# pixman renderer (so that its screenshooter has pixels to give), Xwayland
# for X programs, no panel and a plain background. Sourced after e2e.sh.
# --debug lets any client take screenshots (weston-screenshooter); without
# it weston refuses them.

# The background: any pixel of this colour in a screenshot is no window's.
weston_background=204060

# Starts weston on a WIDTH x HEIGHT output (1024 x 768 by default) and waits
# until both its Wayland socket and its X display answer; exports
# WAYLAND_DISPLAY and sets weston_x_display (":N") without exporting DISPLAY.
start_weston() {
    need weston weston-screenshooter Xwayland xdotool
    cat >"$work/weston.ini" <<INI
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff$weston_background

[input-method]
path=
INI
    # The socket lives in our private XDG_RUNTIME_DIR; weston takes the
    # first free X display number for Xwayland and logs it.
    weston --backend=headless-backend.so --use-pixman --debug --xwayland --socket=wayland-test \
        --width="${1:-1024}" --height="${2:-768}" --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
    helpers+=("$!")
    wait_until 30 weston_listening || fail "weston did not start: $(cat "$work/weston.log")"
    export WAYLAND_DISPLAY=wayland-test
    weston_x_display=:$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/weston.log")
    # Xwayland starts on the first X client: wait for it to answer once here.
    wait_until 30 env DISPLAY="$weston_x_display" xdotool getdisplaygeometry >/dev/null ||
        fail "Xwayland did not answer on $weston_x_display: $(cat "$work/weston.log")"
}

weston_listening() {
    [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && grep -q 'xserver listening on display :[0-9]' "$work/weston.log"
}

# A screenshot of the whole output, as PNG, into FILE.
weston_screenshot() {
    local shots="$work/shots"
    rm -rf "$shots"
    mkdir "$shots"
    # The screenshooter writes wayland-screenshot-<time>.png into its
    # working directory.
    (cd "$shots" && weston-screenshooter) >>"$work/weston.log" 2>&1 || fail "weston-screenshooter failed"
    mv "$shots"/wayland-screenshot-*.png "$1"
}
