#!/usr/bin/env bash
# Installs the build tree under a temporary DESTDIR with prefix /usr and checks
# the installed tree: both programs run from it without a display and without
# the source tree, the desktop entry and the metainfo pass their validators and
# name what is installed, the icon is there in every size, the manual pages
# render without warnings.
# Usage: check_install.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest="$work/root"
usr="$dest/usr"
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! DESTDIR="$dest" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi

desktop="$usr/share/applications/morrowleaf.desktop"
metainfo="$usr/share/metainfo/org.morrowleaf.Morrowleaf.metainfo.xml"
for file in bin/morrowleaf bin/morrowleaf-cli share/applications/morrowleaf.desktop \
    share/metainfo/org.morrowleaf.Morrowleaf.metainfo.xml share/icons/hicolor/scalable/apps/morrowleaf.svg \
    share/man/man1/morrowleaf.1.gz share/man/man1/morrowleaf-cli.1.gz; do
    [ -f "$usr/$file" ] || fail "$file is not installed"
done
[ "$status" -eq 0 ] || exit 1

# The menu entry and the metainfo, and that they name what is installed.
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1 ||
    { cat "$work/validate.log" >&2; fail "appstreamcli validate: $metainfo"; }
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$usr/bin/$(entry Exec)" ] || fail "Exec=$(entry Exec) is not an installed program"
[ -x "$usr/bin/$(entry TryExec)" ] || fail "TryExec=$(entry TryExec) is not an installed program"
[ -f "$usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "Icon=$(entry Icon) is not installed"
grep -q '<launchable type="desktop-id">morrowleaf.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch morrowleaf.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"

# Every PNG size of the icon, each a PNG of its own size.
for size in 16 22 24 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/morrowleaf.png"
    if [ ! -f "$png" ]; then
        fail "icon ${size}x${size} is not installed"
    elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
        fail "icon ${size}x${size} is $(file -b "$png")"
    fi
done

# Both programs from the installed tree, away from the source and build trees,
# without a display: --version and --help answer on standard output, exit 0.
cd "$work"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work")
for program in morrowleaf morrowleaf-cli; do
    out=$("${nodisplay[@]}" "$usr/bin/$program" --version 2>"$work/err") || fail "$program --version exited $?"
    [ "$out" = "$program $version" ] || fail "$program --version printed '$out', expected '$program $version'"
    [ -s "$work/err" ] && fail "$program --version wrote to standard error: $(cat "$work/err")"
    for help in --help -h; do
        out=$("${nodisplay[@]}" "$usr/bin/$program" "$help" 2>"$work/err") || fail "$program $help exited $?"
        [[ "$out" == "用法：$program "* ]] || fail "$program $help printed '${out%%$'\n'*}'"
    done
done
"${nodisplay[@]}" "$usr/bin/morrowleaf-cli" --data-dir "$work/data" init || fail "installed morrowleaf-cli init failed"
[ -f "$work/data/BTData.dat" ] || fail "installed morrowleaf-cli init created no data"

# The manual pages render cleanly and carry the version.
for page in morrowleaf morrowleaf-cli; do
    MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$work/page" 2>"$work/warnings" ||
        fail "man $page exited $?"
    [ -s "$work/warnings" ] && fail "man $page: $(cat "$work/warnings")"
    grep -q "Morrowleaf $version" "$work/page" || fail "man $page does not name version $version"
    grep -q -- "--version" "$work/page" || fail "man $page does not describe --version"
done

exit "$status"
