#!/usr/bin/env bash
# The command-line tool's batches as a whole process: wall time, CPU time
# (user + system) and peak memory of `title`, `article` and `pairs` writing N
# items to /dev/null in each format, and of the batches that must keep
# something (--unique, --max-shared). Batches print as they are made, so the
# peak should stay flat in N except for what --unique keeps (a 16-byte digest
# per text in a table a third larger than the batch) and the words the
# --max-shared search keeps. Batches with --record are measured too.
#   bench/cli_batches.sh BUILD_DIR [RUNS] [COUNTS]
#       RUNS per batch and count (default 3, the median is printed); COUNTS a
#       space-separated list (default "10000 100000 1000000").
# Needs GNU time (/usr/bin/time).
set -euo pipefail
build=${1:?build directory}
runs=${2:-3}
counts=${3:-10000 100000 1000000}
cli="$build/src/cli/morrowleaf-cli"

[ -x "$cli" ] || { echo "no $cli: build the target morrowleaf-cli first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" --data-dir "$work/data" init

batches=(
    "article --tag 1"
    "article --tag 1 --format json"
    "article --tag 1 --format csv"
    "title --tag 1"
    "pairs --tag 1"
    "pairs --tag 1 --format json"
    "article --tag 1 --unique"
)

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

printf '%-34s %9s %9s %9s %10s\n' "batch (tag 1, to /dev/null)" N "wall s" "CPU s" "peak MB"
measure() { # label, count, arguments...
    local label=$1 n=$2 walls="" cpus="" mems=""
    shift 2
    for _ in $(seq 1 "$runs"); do
        /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$cli" --data-dir "$work/data" "$@" >/dev/null
        read -r e u s m <"$work/time"
        walls+="$e "
        cpus+="$(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}') "
        mems+="$m "
    done
    printf '%-34s %9s %9.2f %9.2f %10.1f\n' "$label" "$n" \
        "$(tr ' ' '\n' <<<"$walls" | grep . | median)" "$(tr ' ' '\n' <<<"$cpus" | grep . | median)" \
        "$(awk -v k="$(tr ' ' '\n' <<<"$mems" | grep . | median)" 'BEGIN {print k / 1024}')"
}

for batch in "${batches[@]}"; do
    for n in $counts; do
        # shellcheck disable=SC2086 # the batch is words on purpose
        measure "$batch" "$n" $batch --count "$n"
    done
done
# Recorded batches: a text goes into the posting log once the block of output
# holding it was written out. Each run clears the log first.
for batch in "title --tag 1 --record" "pairs --tag 1 --record"; do
    for n in 10000 100000; do
        "$cli" --data-dir "$work/data" history --clear >/dev/null
        # shellcheck disable=SC2086 # the batch is words on purpose
        measure "$batch" "$n" $batch --count "$n"
    done
done
# The search keeps a word per article; its work is bounded, so batches stay small.
for n in 100 1000; do
    measure "article --tag 1 --max-shared 65" "$n" article --tag 1 --max-shared 65 --count "$n"
done
