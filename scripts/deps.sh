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

# What building and running the program needs. The fonts: WenQuanYi Bitmap
# Song for "宋体" (its package enables it in fontconfig, past Debian's
# 70-no-bitmaps.conf), Noto Sans CJK SC for "黑体" and Noto Serif CJK SC for
# "宋体" on scaled screens, where a bitmap face cannot grow.
MORROWLEAF_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    googletest libgtest-dev libbenchmark-dev
    xfonts-wqy fonts-noto-cjk
)
# What the tests need on top: a virtual display, X tools and a window manager
# (for close requests) for the end-to-end tests.
MORROWLEAF_TEST_PACKAGES=(
    xvfb xauth xdotool xclip openbox
)
