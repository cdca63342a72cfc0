#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes every release file of this version into dist/, afresh: the Debian package (from the
# qt6 build), the source tarball, the Windows installer and the portable zip (from
# scripts/windows.sh), and SHA256SUMS over the four. Then checks them as a user would: the
# sums with sha256sum -c, and that the zip lists both programs.
#
# Usage: scripts/release.sh
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
version=$(tamberlo_version)
dist=$TAMBERLO_ROOT/dist
windows_dist=$(build_dir windows)/dist

stage() {
    echo "=== release: $*"
}

stage "the Windows programs, installer and zip"
bash "$TAMBERLO_ROOT/scripts/windows.sh" "$(build_dir windows)"
stage "the qt6 build"
configure_and_build qt6

rm -rf "$dist"
mkdir -p "$dist"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
stage "the Debian package and the source tarball"
(cd "$TAMBERLO_ROOT" && cpack --config "$(build_dir qt6)/CPackConfig.cmake" -B "$staging" >"$staging/deb.log" 2>&1) \
    || { cat "$staging/deb.log" >&2; echo "release.sh: the Debian package failed" >&2; exit 1; }
(cd "$TAMBERLO_ROOT" && cpack --config "$(build_dir qt6)/CPackSourceConfig.cmake" -B "$staging" \
    >"$staging/source.log" 2>&1) \
    || { cat "$staging/source.log" >&2; echo "release.sh: the source tarball failed" >&2; exit 1; }

files=("tamberlo_${version}_amd64.deb" "tamberlo-$version.tar.xz"
    "Tamberlo-$version-win64.exe" "Tamberlo-$version-win64.zip")
for f in "${files[@]:0:2}"; do
    [ -f "$staging/$f" ] || { echo "release.sh: cpack made no $f" >&2; exit 1; }
    mv "$staging/$f" "$dist/"
done
for f in "${files[@]:2}"; do
    [ -f "$windows_dist/$f" ] || { echo "release.sh: scripts/windows.sh made no $f" >&2; exit 1; }
    cp "$windows_dist/$f" "$dist/"
done
(cd "$dist" && sha256sum -- "${files[@]}" >SHA256SUMS)

stage "checking dist/"
(cd "$dist" && sha256sum -c SHA256SUMS)
programs=$(unzip -Z1 "$dist/Tamberlo-$version-win64.zip" | grep -cE '^Tamberlo-[^/]+/tamberlo(-calc)?\.exe$' || true)
[ "$programs" -eq 2 ] || { echo "release.sh: the zip does not list both programs" >&2; exit 1; }
echo "ok: the zip lists tamberlo.exe and tamberlo-calc.exe"
(cd "$dist" && ls -l -- "${files[@]}" SHA256SUMS)
