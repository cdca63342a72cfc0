# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell helpers of Tamberlo's scripts and tests, in one place: the Debian packages each
# task needs, the build folders, CTest's reports, skipping a test whose tools are missing, a
# private X server with the program in it, a private accessibility bus, and waiting for a
# window to show a state.
# Sourcing this file only defines; it starts nothing.

TAMBERLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# --- Debian packages ------------------------------------------------------------------------

# Installs the Debian packages that are missing, as root; otherwise names the exact command
# to run as root and stops. A package on hold counts as installed.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        case "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" in
        'install ok installed' | 'hold ok installed') ;;
        *) missing+=("$pkg") ;;
        esac
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Install them as root with:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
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

# The package lists are read by the scripts that source this file.
# shellcheck disable=SC2034
{
    # What building needs, for Qt 6 and, where asked for, Qt 5 as well.
    BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-svg-dev fonts-dejavu-core locales)
    # The command line must write '.' for the decimal point under any locale; tested in this one.
    TEST_LOCALE=de_DE.UTF-8
    QT5_PACKAGES=(qtbase5-dev libqt5svg5-dev)
    # What the benchmark of the computation is built with.
    BENCH_PACKAGES=(libbenchmark-dev)
    # What the chart test reads SVG charts back with, and the report test reads the text of
    # PDF reports and renders their pages with.
    PLOT_PACKAGES=(librsvg2-bin poppler-utils)
    # The circuit simulator that runs the SPICE netlists of the oscillator against the model.
    SPICE_PACKAGES=(ngspice)
    # What the fuzz targets are built with: clang and its libFuzzer and sanitizer runtimes.
    FUZZ_PACKAGES=(clang libclang-rt-dev)
    # What the end-to-end tests and the screenshot need: a real X server and its tools, and a
    # private D-Bus session with the AT-SPI bus and its Python client to read the window as a
    # screen reader does.
    X11_PACKAGES=(xvfb xdotool x11-utils imagemagick libx11-dev
        dbus-daemon at-spi2-core python3-pyatspi)
    # What the packaging tests need: the Windows resource compiler and its preprocessor, the
    # desktop and AppStream validators, what CPack's Debian generator calls, Debian's package
    # checker, the manual page formatter and the shells whose completions are checked.
    PACKAGING_PACKAGES=(binutils-mingw-w64-x86-64 cpp desktop-file-utils appstream dpkg-dev file
        lintian man-db groff-base bash-completion zsh xz-utils)
    # What the Windows cross-build and its test need: MinGW-w64, the Qt host tools the
    # cross-built Qt runs at build time, Ninja, what unpacks Debian's Qt source, Wine, the
    # resource reader, the URW fonts (with DejaVu alone, Wine draws the labels of Qt's windows
    # but leaves the text of every input and result field out), NSIS for the installer that
    # CPack makes, and unzip to list the portable zip.
    WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools ninja-build cmake dpkg-dev perl
        wine64 fonts-wine fonts-urw-base35 icoutils x11-utils nsis unzip)
    # What checks the sources: the shell scripts and the C++ layout.
    LINT_PACKAGES=(shellcheck clang-format)
}

# --- Build folders --------------------------------------------------------------------------

# build_dir PRESET: the folder that the CMake preset PRESET builds in.
build_dir() {
    echo "$TAMBERLO_ROOT/build/$1"
}

# configure_and_build PRESET [CMAKE_ARGS...]: configures with the CMake preset (see
# CMakePresets.json) and builds it on every core.
configure_and_build() {
    local preset=$1
    shift
    (cd "$TAMBERLO_ROOT" && cmake --preset "$preset" "$@" &&
        cmake --build --preset "$preset" --parallel "$(nproc)")
}

# tamberlo_version: the project's version, as CMakeLists.txt gives it.
tamberlo_version() {
    sed -nE '/^project\(Tamberlo/,/\)/s/^[[:space:]]*VERSION[[:space:]]+([0-9.]+).*/\1/p' \
        "$TAMBERLO_ROOT/CMakeLists.txt"
}

# windows_test_args: the cache entries that tell a build where scripts/windows.sh puts the
# Windows programs and release files, for the tests that run them under Wine; one a line.
windows_test_args() {
    local dist version
    dist=$(build_dir windows)/dist
    version=$(tamberlo_version)
    printf '%s\n' "-DTAMBERLO_WINDOWS_EXE=$dist/bin/tamberlo.exe" \
        "-DTAMBERLO_WINDOWS_CALC_EXE=$dist/bin/tamberlo-calc.exe" \
        "-DTAMBERLO_WINDOWS_INSTALLER=$dist/Tamberlo-$version-win64.exe" \
        "-DTAMBERLO_WINDOWS_ZIP=$dist/Tamberlo-$version-win64.zip"
}

# --- CTest's reports ------------------------------------------------------------------------

# junit_counts FILE: "PASSED FAILED SKIPPED" from CTest's JUnit report. A test skipped by its
# own skip code counts as skipped, one CTest could not run (no such program) as failed.
junit_counts() {
    awk '
        function settle() { if (pending) failed++; pending = 0 }
        /<testcase / {
            settle()
            status = ""
            if (match($0, /status="[a-z]+"/)) status = substr($0, RSTART + 8, RLENGTH - 9)
            if (status == "run") passed++
            else if (status == "disabled") skipped++
            else if (status == "notrun") pending = 1
            else failed++
            next
        }
        pending && /<skipped / {
            if ($0 ~ /message="SKIP_/) skipped++
            else failed++
            pending = 0
        }
        END { settle(); if (NR == 0) exit 1; print passed + 0, failed + 0, skipped + 0 }
    ' "$1"
}

# --- Tests ----------------------------------------------------------------------------------

# fail MESSAGE: ends a test with that message. With E2E_KEEP=DIR, a screen test's shots so
# far are kept there.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_KEEP:-}" ] && [ -n "${XVFB_DIR:-}" ]; then
        cp "$XVFB_DIR"/*.png "$E2E_KEEP"/ 2>/dev/null || true
    fi
    exit 1
}

# skip MESSAGE: ends a test with 77, CTest's skip, saying why: something it needs is
# missing, as on a machine set up by hand.
skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# skip_unless_installed TOOL...: skips a test when a tool is missing.
skip_unless_installed() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# expect_exit_zero PID WHAT: waits up to SCREEN_TIMEOUT seconds for the program to end after
# WHAT and checks that its exit code is 0.
expect_exit_zero() {
    local pid=$1 how=$2 rc deadline=$((SECONDS + SCREEN_TIMEOUT))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "still running $SCREEN_TIMEOUT s after $how"
    fi
    rc=0
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc after $how"
    echo "ok: exit code 0 after $how"
}

# --- A private X server and accessibility bus ----------------------------------------------

# first_line PID FILE: waits up to 10 s, while the process PID runs, for FILE to hold a line,
# and prints that line; fails (status 1) when it does not.
first_line() {
    local pid=$1 file=$2 _
    for _ in $(seq 100); do
        if [ -s "$file" ]; then
            head -n1 "$file"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

# stop_private PID DIR: ends a server of this shell and waits for it, then removes its folder;
# either may be empty, for what was never started.
stop_private() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
    [ -z "$2" ] || rm -rf "$2"
}

# screen_stop: stops whatever xvfb_start and atspi_start started; the EXIT trap of both, so
# that either may start first and both stop.
screen_stop() {
    atspi_stop
    xvfb_stop
}

# xvfb_start: starts Xvfb on a display it picks itself, points DISPLAY at it and stops it on
# exit; its screen is XVFB_SCREEN (WxH) large, 1024x768 unless set. XVFB_DIR is a private
# folder that goes with it.
xvfb_start() {
    local dir display size=${XVFB_SCREEN:-1024x768}
    dir=$(mktemp -d)
    XVFB_DIR=$dir
    # Qt wants a private runtime folder; give it one rather than a warning.
    mkdir -m 0700 "$dir/runtime"
    export XDG_RUNTIME_DIR="$dir/runtime"
    # Programs started in this session are to use it, not the offscreen platform.
    unset QT_QPA_PLATFORM
    # -displayfd lets the server choose a free display number and report it.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
    XVFB_PID=$!
    trap screen_stop EXIT
    if display=$(first_line "$XVFB_PID" "$dir/display"); then
        export DISPLAY=":$display"
        return 0
    fi
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    return 1
}

xvfb_stop() {
    stop_private "${XVFB_PID:-}" "${XVFB_DIR:-}"
    XVFB_PID=
}

# skip_unless_atspi: skips a test unless what atspi_start needs is installed: D-Bus, the
# AT-SPI bus launcher, and a Python with python3-pyatspi, which ATSPI_PYTHON then names: the
# system's, where Debian installs it, even when another python3 comes first on PATH.
skip_unless_atspi() {
    skip_unless_installed dbus-daemon
    local candidate launcher=
    for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$candidate" ] && launcher=$candidate && break
    done
    [ -n "$launcher" ] || skip "at-spi2-core is not installed (no at-spi-bus-launcher)"
    ATSPI_PYTHON=
    for candidate in /usr/bin/python3 python3; do
        if "$candidate" -c 'import pyatspi' 2>/dev/null; then
            ATSPI_PYTHON=$candidate
            break
        fi
    done
    [ -n "$ATSPI_PYTHON" ] || skip "python3-pyatspi is not installed"
}

# atspi_start: starts a D-Bus session bus of this shell's own, points the programs started
# after it at it, and stops it on exit; D-Bus starts the accessibility bus on it when a
# program first asks for it. Call it after xvfb_start, so that the accessibility bus tells
# that display, and no other, where it is. ATSPI_DIR is a private folder that goes with it:
# the accessibility bus puts its socket into the runtime folder of the bus that starts it,
# which would otherwise be the user's own (~/.cache/at-spi/bus for root), where a test
# running beside this one would take it over.
atspi_start() {
    local dir address
    dir=$(mktemp -d)
    ATSPI_DIR=$dir
    XDG_RUNTIME_DIR=$dir dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$dir/address" 2>"$dir/log" &
    ATSPI_BUS_PID=$!
    trap screen_stop EXIT
    # No bus but this one: not the user's accessibility bus, nor what started this shell.
    unset AT_SPI_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
    # Qt exposes its tree only while a screen reader asks for it, unless told to always.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    if address=$(first_line "$ATSPI_BUS_PID" "$dir/address"); then
        export DBUS_SESSION_BUS_ADDRESS=$address
        return 0
    fi
    echo "The D-Bus session bus did not start:" >&2
    cat "$dir/log" >&2
    return 1
}

atspi_stop() {
    stop_private "${ATSPI_BUS_PID:-}" "${ATSPI_DIR:-}"
    ATSPI_BUS_PID=
}

# atspi_reads SCRIPT ARGS...: runs a reader of the AT-SPI tree (tests/e2e/atspi.py), which
# reads until the tree holds what it checks, for as long as the other screen waits wait.
atspi_reads() {
    ATSPI_TIMEOUT=$SCREEN_TIMEOUT PYTHONDONTWRITEBYTECODE=1 "$ATSPI_PYTHON" "$@"
}

# start_tamberlo PROGRAM [ARGS...]: starts it in the background and waits up to
# SCREEN_TIMEOUT seconds for its visible window titled exactly "Tamberlo"; sets TAMBERLO_PID
# and TAMBERLO_WID.
# shellcheck disable=SC2034
start_tamberlo() {
    "$@" &
    TAMBERLO_PID=$!
    TAMBERLO_WID=$(timeout "$SCREEN_TIMEOUT" xdotool search --sync --onlyvisible --name '^Tamberlo$' |
        head -n1) || true
    [ -n "$TAMBERLO_WID" ] || fail "no window titled Tamberlo appeared for $1"
}

# --- Waiting for the screen -----------------------------------------------------------------

# What a screen test waits for is a state of the window, never a length of time: each wait
# ends as soon as the window shows what it should, and fails only when it has not after
# SCREEN_TIMEOUT seconds, which is generous so that a machine busy with other work passes.
# A window counts as drawn when STEADY_SHOTS screenshots in a row show the same pixels.
SCREEN_TIMEOUT=60
STEADY_SHOTS=5

# shoot WID OUT [results]: the window's pixels, as PNG. With "results", only the two result
# fields (the two rightmost columns of the lower row): they are read-only and never show the
# blinking text cursor, which the focused input field may show at any moment.
shoot() {
    local wid=$1 out=$2 w h
    import -window "$wid" "$out" 2>/dev/null || return 1
    [ "${3:-}" = results ] || return 0
    read -r w h < <(convert "$out" -format '%w %h\n' info:)
    convert "$out" -crop "$((w * 38 / 100))x$((h / 2))+$((w - w * 38 / 100))+$((h / 2))" +repage "$out"
}

# same_pixels A B: whether two images have the same size and the same pixels.
same_pixels() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "${n%% *}" = 0 ]
}

# await_steady WID OUT [results] [UNLIKE]: waits until the window (or its result fields) has
# shown the same pixels in STEADY_SHOTS shots in a row, and, with UNLIKE, pixels other than
# that image's; leaves the last shot in OUT. Fails (status 1) after SCREEN_TIMEOUT seconds.
await_steady() {
    local wid=$1 out=$2 part=${3:-} unlike=${4:-} shot=$2.next.png same=0
    local deadline=$((SECONDS + SCREEN_TIMEOUT))
    rm -f "$out"
    while [ "$SECONDS" -lt "$deadline" ]; do
        if shoot "$wid" "$shot" "$part"; then
            if [ -f "$out" ] && same_pixels "$shot" "$out"; then
                same=$((same + 1))
            else
                same=1
            fi
            mv "$shot" "$out"
            if [ "$same" -ge "$STEADY_SHOTS" ] && { [ -z "$unlike" ] || ! same_pixels "$out" "$unlike"; }; then
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# await_like WID OUT [results] LIKE: waits until the window (or its result fields) shows
# exactly the pixels of the image LIKE; leaves the last shot in OUT. Fails (status 1) after
# SCREEN_TIMEOUT seconds.
await_like() {
    local wid=$1 out=$2 part=$3 like=$4
    local deadline=$((SECONDS + SCREEN_TIMEOUT))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if shoot "$wid" "$out" "$part" && same_pixels "$out" "$like"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
