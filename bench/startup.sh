#!/usr/bin/env bash
# Start-up time, process CPU time and peak memory of Morrowleaf beside a minimal Qt Widgets
# program, measured in one run on the same display.
#   bench/startup.sh BUILD_DIR [RUNS]       (inside xvfb-run, or with QT_QPA_PLATFORM set)
set -euo pipefail
build=${1:?build directory}
runs=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

measure() { # label, command...: median start-up ms, median process CPU ms, largest peak RSS
    local label=$1
    shift
    local times=() cpus=() peak=0
    for _ in $(seq 1 "$runs"); do
        local out
        out=$( { /usr/bin/time -f 'RSS %M CPU %U %S' "$@"; } 2>&1 )
        times+=("$(grep -v '^RSS' <<<"$out" | tail -1)")
        local rss cpu
        read -r rss cpu < <(awk '/^RSS / {print $2, ($4 + $5) * 1000}' <<<"$out")
        cpus+=("$cpu")
        [ "$rss" -gt "$peak" ] && peak=$rss
    done
    local median cpu_median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    cpu_median=$(printf '%s\n' "${cpus[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    printf '%-28s start-up %8.1f ms   CPU %6.0f ms   peak RSS %7d KiB\n' "$label" "$median" "$cpu_median" "$peak"
    last=("$median" "$cpu_median" "$peak")
}

"$build/bench/startup_probe" "$data/first" >/dev/null # a first run creates the files
measure "minimal Qt Widgets program" "$build/bench/minimal_widgets"
measure "minimal, one Chinese line" "$build/bench/minimal_widgets" --chinese
base=("${last[@]}")
measure "morrowleaf (files exist)" "$build/bench/startup_probe" "$data/first"
awk -v t="${last[0]}" -v bt="${base[0]}" -v c="${last[1]}" -v bc="${base[1]}" -v m="${last[2]}" -v bm="${base[2]}" \
    'BEGIN {printf "%-28s start-up %8.2fx    CPU %6.2fx      peak RSS %7.2fx\n", "  against one Chinese line", t / bt, c / bc, m / bm}'
measure "morrowleaf (first run)" bash -c "rm -rf '$data/fresh' && exec '$build/bench/startup_probe' '$data/fresh'"
