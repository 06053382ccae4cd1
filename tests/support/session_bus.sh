# A private D-Bus session bus, as a desktop session has one: input methods,
# the accessibility bus and settings services are found through it. Sourced
# after e2e.sh, whose HOME and XDG directories the bus and every service it
# starts on demand inherit, so start it after any other variable those
# services must see (DISPLAY).

# Starts the bus and exports DBUS_SESSION_BUS_ADDRESS; ended at exit. The
# daemon answers only once it listens, so the bus is ready on return.
start_session_bus() {
    need dbus-daemon dbus-send
    local address bus_pid
    {
        read -r address && read -r bus_pid
    } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>>"$work/session-bus.log") ||
        fail "the session bus did not start: $(cat "$work/session-bus.log")"
    helpers+=("$bus_pid")
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# True when a name has an owner on the session bus. Unlike a call to the
# name itself, the question never starts the name's service: a call to
# org.fcitx.Fcitx5 before fcitx5 owns it starts a second fcitx5, and the
# two fight over the name.
bus_name_owned() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}
