# ibus with Intelligent Pinyin (ibus-libpinyin), headless: sourced after
# e2e.sh and session_bus.sh, inside a display. ibus runs its own bus; its
# address file lands under $XDG_CONFIG_HOME/ibus/bus, where Qt's ibus
# module looks for it. Its settings live in dconf, under our private HOME.

# Starts ibus-daemon with libpinyin as its engine and waits until it is;
# about 2 s. Without the argument `panel` no panel runs, and so no candidate
# window shows (the panel, a GTK program, draws it); with it, about 5 s.
start_ibus() {
    need ibus-daemon ibus dconf
    [ -f /usr/share/ibus/component/libpinyin.xml ] || not_installed "ibus-libpinyin"
    export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
    # The engine the daemon and the panel start with: a panel that starts
    # after the engine was set by hand would set it back to this.
    dconf write /desktop/ibus/general/preload-engines "['libpinyin']" ||
        fail "ibus: could not write its settings (dconf)"
    local options=(--emoji-extension=disable --verbose)
    [ "${1:-}" = panel ] || options+=(--panel=disable)
    ibus-daemon "${options[@]}" >"$work/ibus.log" 2>&1 &
    helpers+=("$!")
    wait_until 30 ibus_serving || fail "ibus-daemon did not start: $(cat "$work/ibus.log")"
    # The engine list is read once the daemon serves; setting the engine
    # before that is refused, so it is asked again until it holds.
    wait_until 30 ibus_engine_is libpinyin || fail "ibus: libpinyin did not become the engine: $(ibus engine 2>&1)"
    # The context ibus keeps focused while no program's box has the focus.
    ibus_idle_context=$(ibus_focused_context)
}

ibus_serving() {
    local address
    address=$(ibus address 2>/dev/null) && [ -n "$address" ] && [ "$address" != "(null)" ]
}

ibus_engine_is() {
    [ "$(ibus engine 2>/dev/null)" = "$1" ] && return 0
    ibus engine "$1" >/dev/null 2>&1 || true
    [ "$(ibus engine 2>/dev/null)" = "$1" ]
}

# The object path of the input context that has the focus.
ibus_focused_context() {
    dbus-send --bus="$(ibus address)" --print-reply=literal --dest=org.freedesktop.IBus /org/freedesktop/IBus \
        org.freedesktop.DBus.Properties.Get string:org.freedesktop.IBus string:CurrentInputContext 2>/dev/null |
        sed -n 's/.*\(\/org\/freedesktop\/IBus\/[^ ]*\).*/\1/p'
}

# Waits (up to 10 s) until a text box of the program holds ibus's focus:
# keys typed before that reach the box as plain letters.
await_ibus_focus() {
    wait_until 10 ibus_box_focused || fail "ibus: no box of the program took the focus (focused: $(ibus_focused_context))"
}

ibus_box_focused() {
    local focused
    focused=$(ibus_focused_context) && [ -n "$focused" ] && [ "$focused" != "$ibus_idle_context" ]
}
