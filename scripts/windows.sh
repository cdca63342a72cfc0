#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows programs, tamberlo.exe and tamberlo-calc.exe, with MinGW-w64:
# each one self-contained file, linked statically against a static Qt. Beside them it makes
# the Windows release files: the installer Tamberlo-<version>-win64.exe and the portable
# Tamberlo-<version>-win64.zip.
#
# That Qt is built here once, from Debian's own source package of the Qt the machine has,
# into a cache outside the repository, and reused by every later run: /var/cache/tamberlo
# when run as root, otherwise $XDG_CACHE_HOME/tamberlo (TAMBERLO_CACHE_DIR overrides both).
# The first run takes about half an hour on two idle cores; later runs take a few minutes.
#
# Usage: scripts/windows.sh [--qt-only] [--screenshot] [BUILD_DIR]
#   --qt-only     build (or find) the static Qt and stop
#   --screenshot  afterwards, write docs/screenshot-wine.png: the window as Wine draws it
#   BUILD_DIR     where the programs are built (default build/windows); the programs end up
#                 in BUILD_DIR/dist/bin, the installer and the zip in BUILD_DIR/dist
set -euo pipefail
source "$(dirname "$0")/common.sh"

qt_only=0
screenshot=0
build_dir=$TAMBERLO_ROOT/build/windows
for arg in "$@"; do
    case "$arg" in
    --qt-only) qt_only=1 ;;
    --screenshot) screenshot=1 ;;
    -h | --help)
        sed -n '3,17p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    -*)
        echo "windows.sh: unknown option $arg" >&2
        exit 2
        ;;
    *) build_dir=$arg ;;
    esac
done

build_dir=$(realpath -m "$build_dir")

started=$SECONDS
stage() {
    local t=$((SECONDS - started))
    printf '=== windows [%d:%02d] %s\n' $((t / 60)) $((t % 60)) "$*"
}

ensure_packages "${WINDOWS_PACKAGES[@]}"

# The cross-built Qt must be the very version of the host tools (moc, rcc, uic) it uses.
qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${qt_deb_version%%+*}
qt_version=${qt_version%%-*}

if [ -n "${TAMBERLO_CACHE_DIR:-}" ]; then
    cache=$TAMBERLO_CACHE_DIR
elif [ "$(id -u)" -eq 0 ]; then
    cache=/var/cache/tamberlo
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tamberlo
fi
mkdir -p "$cache"

# What the programs link of Qt: Core, Gui and Widgets, with the Windows platform plugin and
# the styles. Nothing else is built: no Qt Test, no Direct2D platform plugin (direct2d1_1),
# no image format plugins (PNG, which the programs write, is built into Qt Gui). OpenGL
# stays on, as the Windows platform plugin does not build without it. Tablet support is
# off, as Debian's source package leaves out the Wintab header it includes. Direct2D and
# FreeType stay on: Qt Gui builds the DirectWrite font database only along with Direct2D,
# and the Windows platform plugin links to it whenever DirectWrite 3 is there.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_opengl=ON
)
for feature in network sql dbus printsupport xml concurrent vulkan tabletevent testlib \
    direct2d1_1 imageformatplugin; do
    qt_options+=("-DFEATURE_$feature=OFF")
done
toolchain=$TAMBERLO_ROOT/cmake/mingw-w64-x86_64.cmake
key=$( (
    printf '%s\n' "$qt_deb_version" "${qt_options[@]}"
    cat "$toolchain"
) | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$qt_version-mingw-w64-static-$key

# Two runs at once (two clones, say) share the cache: one builds, the other waits for it.
exec 9>"$cache/.lock"
if ! flock -n 9; then
    stage "waiting for another run that holds $cache"
    flock 9
fi

# fetch_qt_source: sets qt_source to the unpacked source package, fetching it first.
fetch_qt_source() {
    local src_root=$cache/src
    qt_source=$src_root/qt6-base-$qt_version
    if [ -f "$qt_source/.unpacked" ]; then
        stage "Qt source: reusing $qt_source"
        return 0
    fi
    # Source packages come from the machine's own archive: a deb-src entry beside each of
    # its deb entries.
    if ! apt-get source --print-uris -q "qt6-base=$qt_deb_version" >/dev/null 2>&1; then
        add_deb_src
    fi
    stage "Qt source: fetching qt6-base $qt_deb_version"
    rm -rf "$src_root"
    mkdir -p "$src_root"
    (cd "$src_root" && apt-get source -q "qt6-base=$qt_deb_version" </dev/null)
    local unpacked
    unpacked=$(find "$src_root" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    [ -n "$unpacked" ] || { echo "apt-get source unpacked nothing in $src_root" >&2; exit 1; }
    [ "$unpacked" = "$qt_source" ] || mv "$unpacked" "$qt_source"
    touch "$qt_source/.unpacked"
}

add_deb_src() {
    local list=/etc/apt/sources.list.d/tamberlo-deb-src.sources
    if [ "$(id -u)" -ne 0 ]; then
        echo "No Debian source packages are available to apt. As root, add a deb-src entry" >&2
        echo "beside your deb entries and run apt-get update, or run this script as root." >&2
        exit 1
    fi
    stage "apt: adding source entries in $list"
    local sources=() f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$list" ] || sources+=("$f")
    done
    if [ ${#sources[@]} -gt 0 ]; then
        # deb822 stanzas: the same archives, suites and keys, for source packages.
        sed -E 's/^Types:.*/Types: deb-src/' "${sources[@]}" >"$list"
    fi
    local one_line=()
    [ -f /etc/apt/sources.list ] && one_line+=(/etc/apt/sources.list)
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && one_line+=("$f")
    done
    if [ ${#one_line[@]} -gt 0 ]; then
        grep -hE '^deb[[:space:]]' "${one_line[@]}" | sed -E 's/^deb/deb-src/' \
            >/etc/apt/sources.list.d/tamberlo-deb-src.list || true
    fi
    stage "apt: updating the package lists"
    apt-get update -q </dev/null
}

build_qt() {
    if [ -f "$qt_prefix/.complete" ]; then
        stage "Qt $qt_version: reusing $qt_prefix"
        return 0
    fi
    fetch_qt_source
    local qt_build=$cache/build-$key
    rm -rf "$qt_build" "$qt_prefix"
    mkdir -p "$qt_prefix"
    # The installed Qt remembers its toolchain file; give it a copy that stays with it.
    cp "$toolchain" "$qt_prefix/mingw-w64-x86_64.cmake"
    stage "Qt $qt_version: configuring into $qt_build"
    cmake -S "$qt_source" -B "$qt_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        "${qt_options[@]}"
    stage "Qt $qt_version: building (the long part)"
    cmake --build "$qt_build" --parallel "$(nproc)"
    stage "Qt $qt_version: installing into $qt_prefix"
    cmake --install "$qt_build"
    printf '%s\n' "$qt_deb_version" "${qt_options[@]}" >"$qt_prefix/.complete"
    rm -rf "$qt_build"
    stage "Qt $qt_version: done"
}

build_qt
if [ "$qt_only" -eq 1 ]; then
    echo "$qt_prefix"
    exit 0
fi

# Every time stamp that the build and cpack write, the one in each program's header among
# them (which the linker and strip set), is the last commit's, as in the Debian package: so
# the installer and the zip hold the very files of dist/bin, and two builds are the same.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$TAMBERLO_ROOT" log -1 --format=%ct 2>/dev/null) \
        || SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$TAMBERLO_ROOT/packaging/changelog" -S Timestamp)
    export SOURCE_DATE_EPOCH
fi

# The programs: Release, no tests or benchmarks (they run in the Linux builds), every
# library linked in (-static: no MinGW runtime DLLs beside the .exe). Qt's toolchain file
# finds the static Qt and chains to the MinGW one.
if [ -f "$build_dir/CMakeCache.txt" ] && ! grep -qxF "$qt_prefix" "$build_dir/.qt-prefix" 2>/dev/null; then
    rm -rf "$build_dir"
fi
stage "tamberlo: configuring into $build_dir"
cmake -S "$TAMBERLO_ROOT" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF \
    -DTAMBERLO_BUILD_BENCHMARKS=OFF \
    -DCMAKE_EXE_LINKER_FLAGS=-static
echo "$qt_prefix" >"$build_dir/.qt-prefix"
stage "tamberlo: building"
cmake --build "$build_dir" --parallel "$(nproc)"
dist=$build_dir/dist
rm -rf "$dist"
cmake --install "$build_dir" --prefix "$dist" --strip >/dev/null
for exe in tamberlo.exe tamberlo-calc.exe; do
    [ -f "$dist/bin/$exe" ] || { echo "windows.sh: $exe was not built" >&2; exit 1; }
done

# The release files beside them: the installer and the portable zip, by cpack's NSIS and ZIP
# generators (packaging/windows), each holding the very programs installed above.
stage "tamberlo: the installer and the zip"
packages=$build_dir/packages
rm -rf "$packages"
(cd "$build_dir" && cpack -B "$packages" >"$build_dir/cpack.log" 2>&1) \
    || { cat "$build_dir/cpack.log" >&2; echo "windows.sh: cpack failed" >&2; exit 1; }
release=()
for f in "$packages"/Tamberlo-*-win64.exe "$packages"/Tamberlo-*-win64.zip; do
    [ -f "$f" ] || { echo "windows.sh: cpack made no $(basename "$f")" >&2; exit 1; }
    mv "$f" "$dist/"
    release+=("$dist/$(basename "$f")")
done
rm -rf "$packages"
stage "tamberlo: done"
echo "$dist/bin/tamberlo.exe"
echo "$dist/bin/tamberlo-calc.exe"
printf '%s\n' "${release[@]}"

if [ "$screenshot" -eq 1 ]; then
    stage "screenshot: docs/screenshot-wine.png"
    bash "$TAMBERLO_ROOT/scripts/screenshot.sh" --wine "$dist/bin/tamberlo.exe"
fi
