#!/usr/bin/env bash
# Runs an end-to-end command; should it fail because the program could not
# reach its X display (an Xvfb that went away under a heavily loaded machine,
# nothing the program did), runs it once more. Any other result stands as it is.
#   again_if_display_lost.sh COMMAND [ARG...]
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
code=${PIPESTATUS[0]}
# Qt's words for it, and the window manager's.
if [ "$code" -ne 0 ] && [ "$code" -ne 77 ] &&
    grep -qE "could not connect to display|Failed to open the display" "$log"; then
    echo "--- the X display went away; once more ---"
    "$@"
    code=$?
fi
exit "$code"
