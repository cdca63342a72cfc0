# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the run and test commands.

TAMBERLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the Debian packages that are missing, as root; otherwise names the exact
# command to run and stops.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# What building needs, for Qt 6 and, where asked for, Qt 5 as well.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core)
QT5_PACKAGES=(qtbase5-dev)
# What the benchmark of the computation is built with.
BENCH_PACKAGES=(libbenchmark-dev)
# What the end-to-end test and the screenshot need: a real X server and its tools.
X11_PACKAGES=(xvfb xdotool imagemagick libx11-dev)
# What the packaging tests need: the Windows resource compiler, the desktop and AppStream
# validators, and what CPack's Debian generator calls.
PACKAGING_PACKAGES=(binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file)
# What the Windows cross-build and its test need: MinGW-w64, the Qt host tools the cross-built
# Qt runs at build time, Ninja, what unpacks Debian's Qt source, Wine, and the resource reader.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools ninja-build cmake dpkg-dev perl
    wine64 icoutils x11-utils)

# configure_and_build BUILD_DIR [CMAKE_ARGS...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$TAMBERLO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
