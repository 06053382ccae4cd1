#!/usr/bin/env bash
# Makes the Debian package from the build tree with cpack into a temporary
# directory and checks its name, its dependencies (shared libraries found by
# dpkg-shlibdeps and every font package of the list) and its contents.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION FONT_PACKAGES_FILE
set -euo pipefail
cpack=$1
build=$2
version=$3
fonts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! "$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
deb="$work/morrowleaf_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: no $(basename "$deb"); cpack made: $(cd "$work" && ls ./*.deb 2>/dev/null)" >&2
    exit 1
fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = morrowleaf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
# Dependencies as a list of package names, without versions.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
needed=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6sql6-sqlite)
while read -r font _; do
    case "$font" in '' | '#'*) ;; *) needed+=("$font") ;; esac
done <"$fonts"
for pkg in "${needed[@]}"; do
    grep -qx "$pkg" <<<"$depends" || fail "Depends lacks $pkg: $(field Depends)"
done

dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/bin/morrowleaf ./usr/bin/morrowleaf-cli ./usr/share/applications/morrowleaf.desktop \
    ./usr/share/metainfo/org.morrowleaf.Morrowleaf.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/morrowleaf.svg ./usr/share/icons/hicolor/48x48/apps/morrowleaf.png \
    ./usr/share/man/man1/morrowleaf.1.gz ./usr/share/man/man1/morrowleaf-cli.1.gz; do
    grep -qx "$file" "$work/contents" || fail "the package lacks $file"
done
# Nothing of the build's own: no tests, benchmarks or libraries.
stray=$(grep -v -e '/$' -e '^./usr/bin/morrowleaf' -e '^./usr/share/' "$work/contents" || true)
[ -z "$stray" ] && grep -q '^./usr/bin/morrowleaf$' "$work/contents" || fail "unexpected files: $stray"

exit "$status"
