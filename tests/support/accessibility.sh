# The desktop's accessibility bus (AT-SPI), the one screen readers such as
# Orca use: sourced after e2e.sh and session_bus.sh, inside a display.
# accessible_tree.py reads and presses what programs show there.

accessible_tree="$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py"

# Starts the accessibility bus and has Qt programs take part. Qt only
# watches the session bus for the accessibility bus (it never starts it),
# and asks the bus whether a screen reader runs before it offers anything;
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands in for the screen reader.
start_accessibility_bus() {
    [ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || not_installed "the accessibility bus (at-spi2-core)"
    # Debian's python3, whatever python3 comes first on PATH.
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || not_installed "python3-pyatspi"
    # Asking for its address starts the bus and answers once it listens.
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null || fail "the accessibility bus did not start"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# accessible_tree.py with its arguments (see there).
accessible() {
    /usr/bin/python3 "$accessible_tree" "$@"
}
