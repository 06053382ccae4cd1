# Sourced by scripts/run and scripts/test: installs the Debian 12 packages that
# are missing, with apt-get (through sudo when not root).

morrowleaf_install() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages: ${missing[*]}; install them as root (sudo is not available)." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The fonts the windows' Chinese faces are mapped to: one list, which the
# Debian package's dependencies are read from as well.
MORROWLEAF_FONT_PACKAGES=()
while read -r morrowleaf_font _; do
    case "$morrowleaf_font" in '' | '#'*) ;; *) MORROWLEAF_FONT_PACKAGES+=("$morrowleaf_font") ;; esac
done <"$(dirname "${BASH_SOURCE[0]}")/../packaging/font-packages"
unset morrowleaf_font

# What building and running the program needs.
MORROWLEAF_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libxcb1-dev libqt6sql6-sqlite
    googletest libgtest-dev libbenchmark-dev
    "${MORROWLEAF_FONT_PACKAGES[@]}"
)
# What building the Debian package needs on top (cpack's dpkg-shlibdeps and file).
MORROWLEAF_PACKAGE_PACKAGES=(
    dpkg-dev file
)
# What the tests need on top: a virtual display, X tools (xwd for window
# pictures) and a window manager for the end-to-end tests; the desktop pieces
# some of them start around the program: a session bus, the input methods
# fcitx5 (pinyin) and ibus (Intelligent Pinyin) with their Qt 6 modules, a
# Wayland compositor with Xwayland and Qt's Wayland platform, the
# accessibility bus and Debian's python3 to read it, the Orca screen reader
# with speech-dispatcher (its dummy module speaks through libao into
# nothing); the checkers of the
# installed desktop entry, metainfo and manual pages; what building the
# Debian package needs.
MORROWLEAF_TEST_PACKAGES=(
    xvfb xauth xdotool xclip x11-utils x11-apps openbox wmctrl
    dbus-daemon dbus-bin python3
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
    ibus ibus-libpinyin
    weston xwayland qt6-wayland
    at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-audio-plugins libao4
    desktop-file-utils appstream man-db
    "${MORROWLEAF_PACKAGE_PACKAGES[@]}"
)
