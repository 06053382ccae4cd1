#!/usr/bin/env bash
# An export with a large posting log imported back, as whole processes: the
# document's size, then wall and CPU time and peak memory of `import` into an empty
# directory, of the same import again (every posting already there, merged
# once), of `export` of the result, and of the refusal of a document past
# the size limit (a sparse file, never read) and of a 64 MB array of zeros.
# The import reads the document as a stream, so its peak should not grow
# with the document.
#   bench/import_large.sh BUILD_DIR [MB]
#       MB: the size the export is made to reach (default 150, about what a
#       log of a million postings exports to).
# Needs GNU time (/usr/bin/time); the work directory takes about 4 x MB.
set -euo pipefail
build=${1:?build directory}
megabytes=${2:-150}
cli="$build/src/cli/morrowleaf-cli"

[ -x "$cli" ] || { echo "no $cli: build the target morrowleaf-cli first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" --data-dir "$work/a" init
# Postings as the tool records them: a title and an article of sample tag 1 each.
while :; do
    "$cli" --data-dir "$work/a" pairs --tag 1 --count 20000 --record >/dev/null
    "$cli" --data-dir "$work/a" export --output "$work/export.json"
    size=$(stat -c %s "$work/export.json")
    [ "$size" -ge $((megabytes * 1024 * 1024)) ] && break
done
postings=$("$cli" --data-dir "$work/a" history --format csv | tail -n +2 | wc -l)
printf 'document: %.1f MB, %s postings\n' "$(awk -v s="$size" 'BEGIN {print s / 1048576}')" "$postings"

printf '%-44s %8s %8s %10s %s\n' "step" "wall s" "CPU s" "peak MB" "exit"
measure() { # label, arguments...
    local label=$1 code=0
    shift
    /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$cli" "$@" >"$work/out" 2>"$work/err" || code=$?
    read -r e u s m < <(tail -n 1 "$work/time")
    printf '%-44s %8.2f %8.2f %10.1f %s\n' "$label" "$e" "$(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}')" \
        "$(awk -v k="$m" 'BEGIN {print k / 1024}')" "$code"
    [ -s "$work/err" ] && sed 's/^/    /' "$work/err" | cut -c1-300 | head -3
    return 0
}
measure "import into an empty directory" --data-dir "$work/b" import "$work/export.json"
tail -c 300 "$work/out"
measure "the same import again (all merged once)" --data-dir "$work/b" import "$work/export.json"
tail -c 300 "$work/out"
measure "export of the imported directory" --data-dir "$work/b" export --output "$work/again.json"
cmp -s "$work/export.json" "$work/again.json" && echo "the export is the document, byte for byte" ||
    echo "THE EXPORT DIFFERS FROM THE DOCUMENT"
rm -f "$work/again.json"
truncate -s $((2048 * 1024 * 1024 + 1)) "$work/too-large.json"
measure "a sparse file past 2048 MB (refused)" --data-dir "$work/b" import "$work/too-large.json"
{ printf '['; head -c $((32 * 1024 * 1024)) /dev/zero | tr '\0' '0' | sed 's/0/0,/g'; printf '0]'; } \
    >"$work/zeros.json"
measure "a 64 MB array of zeros (refused)" --data-dir "$work/b" import "$work/zeros.json"
