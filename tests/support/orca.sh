# Orca, the screen reader, on the accessibility bus: sourced after e2e.sh,
# session_bus.sh and accessibility.sh, inside a display. Orca speaks through
# speech-dispatcher, here with its dummy output module only: nothing is
# synthesised and no sound is played. What Orca decided to say is read from
# its debug output, where every utterance is one "SPEECH OUTPUT: '...'" line.
# Orca writes that output to a terminal line by line (to a file it keeps
# kilobytes back), so it writes to a terminal that script(1) records.

orca_debug=

# Starts Orca with settings of its own and waits until it speaks.
start_screen_reader() {
    need orca speech-dispatcher script
    [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || not_installed "speech-dispatcher's dummy output module"
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$work/orca-settings"
    # The dummy module plays one recorded message for any text, through
    # libao into libao's null driver: the sound goes nowhere.
    printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n' \
        >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    printf 'default_driver=null\n' >"$HOME/.libao"
    orca_debug=$work/orca-debug.txt
    script --quiet --flush --command "exec orca --user-prefs '$work/orca-settings' --debug-file=/dev/tty" \
        "$orca_debug" </dev/null >/dev/null 2>&1 &
    helpers+=("$!")
    wait_until 60 screen_reader_said "Screen reader on." ||
        fail "Orca did not start: $(tail -5 "$orca_debug")"
    # speech-dispatcher was started for Orca; it goes at the end, after Orca.
    local speechd_pid
    speechd_pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null) &&
        helpers=("$speechd_pid" "${helpers[@]}")
}

# Everything Orca said so far, one utterance a line, without its quotes.
screen_reader_speech() {
    [ -f "$orca_debug" ] || return 0
    # Each line ends with the voice Orca chose, in braces (and the
    # terminal's carriage return).
    tr -d '\r' <"$orca_debug" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' \{0,1\}{[^{}]*}$/\1/p"
}

# True when Orca said exactly that, as one utterance, so far.
screen_reader_said() {
    screen_reader_speech | grep -qxF -- "$1"
}

# How many utterances Orca made so far: a mark to read from.
screen_reader_mark() {
    screen_reader_speech | wc -l
}

# What Orca said after the mark, one utterance a line.
screen_reader_since() {
    screen_reader_speech | tail -n "+$(($1 + 1))"
}

# Waits (up to $1 s) until Orca, after the mark $2, said a line matching the
# extended regular expression $3; prints what it said since the mark.
await_speech() {
    local _ tries=$(($1 * 10))
    for _ in $(seq 1 "$tries"); do
        if screen_reader_since "$2" | grep -qE -- "$3"; then
            screen_reader_since "$2"
            return 0
        fi
        sleep 0.1
    done
    screen_reader_since "$2"
    return 1
}
