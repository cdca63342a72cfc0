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

# Generates a locale that the tests run the command line in, as root; without root, a test
# that needs it says so and skips.
ensure_locale() {
    local name=$1 # e.g. de_DE.UTF-8
    local normalized
    normalized=$(sed -E 's/\.UTF-8$/.utf8/' <<<"$name")
    locale -a 2>/dev/null | grep -qx "$normalized" && return 0
    [ "$(id -u)" -eq 0 ] || return 0
    echo "Generating the locale $name"
    localedef -i "${name%%.*}" -f UTF-8 "$name" || true
}

# What building needs, for Qt 6 and, where asked for, Qt 5 as well.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core locales)
# The command line must write '.' for the decimal point under any locale; tested in this one.
TEST_LOCALE=de_DE.UTF-8
QT5_PACKAGES=(qtbase5-dev)
# What the benchmark of the computation is built with.
BENCH_PACKAGES=(libbenchmark-dev)
# What the end-to-end tests and the screenshot need: a real X server and its tools, and a
# private D-Bus session with the AT-SPI bus and its Python client to read the window as a
# screen reader does.
X11_PACKAGES=(xvfb xdotool x11-utils imagemagick libx11-dev
    dbus-daemon at-spi2-core python3-pyatspi)
# What the packaging tests need: the Windows resource compiler, the desktop and AppStream
# validators, and what CPack's Debian generator calls.
PACKAGING_PACKAGES=(binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file)

# configure_and_build BUILD_DIR [CMAKE_ARGS...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$TAMBERLO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
