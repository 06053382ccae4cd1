#!/usr/bin/env bash
# Start-up time and peak memory of Morrowleaf beside a minimal Qt Widgets
# program, measured in one run on the same display.
#   bench/startup.sh BUILD_DIR [RUNS]       (inside xvfb-run, or with QT_QPA_PLATFORM set)
set -euo pipefail
build=${1:?build directory}
runs=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

measure() { # label, command...: median start-up ms and largest peak RSS over the runs
    local label=$1
    shift
    local times=() peak=0
    for _ in $(seq 1 "$runs"); do
        local out
        out=$( { /usr/bin/time -f 'RSS %M' "$@"; } 2>&1 )
        times+=("$(grep -v '^RSS' <<<"$out" | tail -1)")
        local rss
        rss=$(sed -n 's/^RSS //p' <<<"$out")
        [ "$rss" -gt "$peak" ] && peak=$rss
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    printf '%-28s start-up %8.1f ms   peak RSS %7d KiB\n' "$label" "$median" "$peak"
}

"$build/bench/startup_probe" "$data/first" >/dev/null # a first run creates the files
measure "minimal Qt Widgets program" "$build/bench/minimal_widgets"
measure "minimal, one Chinese line" "$build/bench/minimal_widgets" --chinese
measure "morrowleaf (files exist)" "$build/bench/startup_probe" "$data/first"
measure "morrowleaf (first run)" bash -c "rm -rf '$data/fresh' && exec '$build/bench/startup_probe' '$data/fresh'"
