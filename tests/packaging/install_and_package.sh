#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a staging folder and checks exactly what lands there, validates the
# desktop entry and the AppStream metadata, builds the Debian package with CPack, checks
# that it holds the same files with the right name, version and dependencies, and starts
# the program from the unpacked package under a private Xvfb.
set -euo pipefail

build=${1:?usage: install_and_package.sh BUILD_DIR VERSION APP_ID X11_CLOSE_REQUEST}
version=${2:?}
id=${3:?}
closer=${4:?}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/xvfb.sh
source "$here/../e2e/xvfb.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1. The install, and nothing but it.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
sort >"$work/expected" <<LIST
usr/bin/tamberlo
usr/bin/tamberlo-calc
usr/share/applications/$id.desktop
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml
LIST
diff -u "$work/expected" "$work/installed" || fail "the install holds other files than expected"
echo "ok: the install holds exactly the expected files"

desktop-file-validate "$work/stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$work/stage/usr/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$work/stage/usr/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo has no release $version"
echo "ok: desktop entry and AppStream metadata are valid"

# 2. The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = tamberlo ] || fail "package name is not tamberlo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
*libc6*libqt5widgets5* | *libc6*libqt6widgets6*) ;;
*) fail "dependencies look wrong: $depends" ;;
esac
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub("^\\./", "", $6); print $6 }' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package holds other files than the install"
echo "ok: package tamberlo $version, Depends: $depends"

# 3. The packaged calculator answers, and the packaged program starts, shows its window and exits 0 when closed.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/tamberlo-calc" --rt 10k --ct 3.3n --json | grep -q '"frequency_hz"' \
    || fail "the packaged tamberlo-calc gave no answer"
xvfb_start
trap 'xvfb_stop; rm -rf "$work"' EXIT
start_tamberlo "$work/root/usr/bin/tamberlo"
"$closer" "$TAMBERLO_WID"
expect_exit_zero "$TAMBERLO_PID" "closing the packaged program's window"
