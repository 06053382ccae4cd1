#!/usr/bin/env bash
# The whole command-line tool beside the spintax spinners people use in node:
# `morrowleaf-cli article --tag T --count N` against the npm packages
# node-spintax and spintax-extended producing N articles from the same tag
# written as a spintax template (one {a|b|c} group per used sentence, with the
# sentence's wordings). Each producer writes its N articles to stdout, one a
# line, into /dev/null; the runs alternate between the three producers. Prints
# the median wall time, CPU time (user + system) and peak memory of each, and
# how many times the cli's figure each package's is.
#   bench/cli_vs_spintax.sh BUILD_DIR [RUNS] [COUNTS]
#       RUNS per producer and count (default 3); COUNTS a space-separated list
#       (default "20000 100000 1000000"). Environment: TAG (default 1).
# Needs node and npm; installs the two packages into a temporary folder.
set -euo pipefail
build=${1:?build directory}
runs=${2:-3}
counts=${3:-20000 100000 1000000}
tag=${TAG:-1}
cli="$build/src/cli/morrowleaf-cli"
# Fixed versions, so that figures taken on different days compare.
packages=(node-spintax@1.0.4 spintax-extended@0.9.0)

[ -x "$cli" ] || { echo "no $cli: build the target morrowleaf-cli first" >&2; exit 2; }
for tool in node npm /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (GNU time: apt-get install time)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --no-audit --no-fund --ignore-scripts --loglevel=error "${packages[@]}" >/dev/null

"$cli" --data-dir "$work/data" init
"$cli" --data-dir "$work/data" export --output "$work/data.json"

# The template: one group per sentence that has a wording, the wordings in
# their order (an empty one left out, a repeated one kept: it weighs twice
# in both). Both packages read { } | as syntax and spintax-extended also
# [ ] + \, which no wording may then hold.
node - "$work/data.json" "$tag" >"$work/template.txt" <<'EOF'
const fs = require('fs');
const [file, tag] = process.argv.slice(2);
const sentences = JSON.parse(fs.readFileSync(file, 'utf8')).tags[Number(tag) - 1].sentences;
let template = '';
for (const wordings of sentences) {
    const used = wordings.filter((w) => w !== '');
    if (used.length === 0)
        continue;
    for (const w of used) {
        if (/[{}|\[\]+\\\n]/.test(w)) {
            console.error(`a wording holds spintax syntax, no fair template: ${w}`);
            process.exit(1);
        }
    }
    template += '{' + used.join('|') + '}';
}
process.stdout.write(template);
EOF

# One script per package: its documented call for n random variations, then
# the list written out in blocks (one string of a million articles would pass
# what a string in node may hold).
cat >"$work/node-spintax.js" <<'EOF'
const Spinner = require('node-spintax');
const fs = require('fs');
const [file, count] = process.argv.slice(2);
const articles = new Spinner(fs.readFileSync(file, 'utf8')).unspinRandom(Number(count));
for (let i = 0; i < articles.length; i += 1000)
    fs.writeSync(1, articles.slice(i, i + 1000).join('\n') + '\n');
EOF
cat >"$work/spintax-extended.js" <<'EOF'
const Spintax = require('spintax-extended');
const fs = require('fs');
const [file, count] = process.argv.slice(2);
const articles = new Spintax(fs.readFileSync(file, 'utf8')).randomUnspinList(Number(count));
for (let i = 0; i < articles.length; i += 1000)
    fs.writeSync(1, articles.slice(i, i + 1000).join('\n') + '\n');
EOF

# Reads articles on stdin and fails unless each line is one wording of every
# group of the template, in order.
cat >"$work/check.js" <<'EOF'
const fs = require('fs');
const groups = fs.readFileSync(process.argv[2], 'utf8').slice(1, -1).split('}{').map((g) => g.split('|'));
const fits = (line, at, g) =>
    g === groups.length ? at === line.length
                        : groups[g].some((w) => line.startsWith(w, at) && fits(line, at + w.length, g + 1));
const lines = fs.readFileSync(0, 'utf8').split('\n').slice(0, -1);
const bad = lines.findIndex((line) => !fits(line, 0, 0));
if (bad >= 0) {
    console.error(`line ${bad + 1} is not one wording per sentence: ${lines[bad]}`);
    process.exit(1);
}
console.log(lines.length);
EOF

producers=(morrowleaf node-spintax spintax-extended)
set_command() { # producer, count: the command line in cmd
    case $1 in
    morrowleaf) cmd=("$cli" --data-dir "$work/data" article --tag "$tag" --count "$2") ;;
    *) cmd=(node "$work/$1.js" "$work/template.txt" "$2") ;;
    esac
}

# The three make the same kind of article: as many lines as asked, each one
# wording of every used sentence.
for p in "${producers[@]}"; do
    set_command "$p" 200
    lines=$("${cmd[@]}" | node "$work/check.js" "$work/template.txt") || { echo "$p: wrong articles" >&2; exit 1; }
    [ "$lines" -eq 200 ] || { echo "$p wrote $lines lines for 200 articles" >&2; exit 1; }
done

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

for n in $counts; do
    declare -A wall=() cpu=() mem=() failed=()
    for run in $(seq 1 "$runs"); do
        # Rotate the order, so that no producer always runs after the same one.
        for i in 0 1 2; do
            p=${producers[(i + run) % 3]}
            [ -n "${failed[$p]:-}" ] && continue
            set_command "$p" "$n"
            if /usr/bin/time -o "$work/time" -f '%e %U %S %M' "${cmd[@]}" >/dev/null 2>"$work/err"; then
                read -r e u s m <"$work/time"
                wall[$p]+="$e "
                cpu[$p]+="$(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}') "
                mem[$p]+="$m "
            elif grep -qi 'out of memory\|allocation failed' "$work/err"; then
                failed[$p]="out of memory (run $run)"
            elif grep -q 'signal 9' "$work/time"; then
                failed[$p]="killed (run $run; the system out of memory?)"
            else
                failed[$p]="failed (run $run): $(tail -1 "$work/err")"
            fi
        done
    done
    echo "N = $n articles of tag $tag, median of $runs runs"
    declare -A mw=() mc=() mm=()
    for p in "${producers[@]}"; do
        if [ -n "${failed[$p]:-}" ]; then
            printf '  %-17s %s\n' "$p" "${failed[$p]}"
            continue
        fi
        mw[$p]=$(tr ' ' '\n' <<<"${wall[$p]}" | grep . | median)
        mc[$p]=$(tr ' ' '\n' <<<"${cpu[$p]}" | grep . | median)
        mm[$p]=$(tr ' ' '\n' <<<"${mem[$p]}" | grep . | median)
        printf '  %-17s wall %8.2f s   CPU %8.2f s   peak %9.1f MB\n' "$p" "${mw[$p]}" "${mc[$p]}" \
            "$(awk -v k="${mm[$p]}" 'BEGIN {print k / 1024}')"
    done
    if [ -n "${mw[morrowleaf]:-}" ]; then
        for p in node-spintax spintax-extended; do
            [ -n "${mw[$p]:-}" ] || continue
            awk -v p="$p" -v w="${mw[$p]}" -v c="${mc[$p]}" -v m="${mm[$p]}" \
                -v cw="${mw[morrowleaf]}" -v cc="${mc[morrowleaf]}" -v cm="${mm[morrowleaf]}" \
                'function r(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
                 BEGIN { printf "  %-17s / morrowleaf: wall %s×   CPU %s×   peak memory %s×\n", p, r(w, cw), r(c, cc), r(m, cm) }'
        done
    fi
    unset wall cpu mem failed mw mc mm
done
