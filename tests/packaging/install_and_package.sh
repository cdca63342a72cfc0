#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a staging folder and checks exactly what lands there: the desktop entry and
# the AppStream metadata validate, the manual pages render without a warning, the shell
# completion completes, the changelog and the copyright are in Debian's form. Then builds the
# Debian package with CPack twice and finds the same bytes, checks its name, version,
# dependencies and files, runs lintian on it, builds the source package and lists it, and
# starts the program from the unpacked package under a private Xvfb.
set -euo pipefail

usage="usage: install_and_package.sh BUILD_DIR VERSION APP_ID X11_CLOSE_REQUEST HARDENED"
build=${1:?$usage}
version=${2:?$usage}
id=${3:?$usage}
closer=${4:?$usage}
# 1 where the build took dpkg-buildflags' hardening flags: lintian then must not miss any.
hardened=${5:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

skip_unless_installed cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate \
    appstreamcli lintian man gzip zsh tar xz Xvfb xdotool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1. The install, and nothing but it.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage=$work/stage/usr
(cd "$work/stage" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
sort >"$work/expected" <<LIST
usr/bin/tamberlo
usr/bin/tamberlo-calc
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/tamberlo-calc
usr/share/doc/tamberlo/changelog.gz
usr/share/doc/tamberlo/copyright
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/tamberlo-calc.1.gz
usr/share/man/man1/tamberlo.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/zsh/vendor-completions/_tamberlo-calc
LIST
diff -u "$work/expected" "$work/installed" || fail "the install holds other files than expected"
echo "ok: the install holds exactly the expected files"

desktop-file-validate "$stage/share/applications/$id.desktop"
metainfo=$stage/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo"
for want in "<release version=\"$version\"" '<developer id="' '<developer_name>' \
    '<url type="bugtracker">https://' '<url type="vcs-browser">https://' '<description>' \
    'SPDX-License-Identifier: CC0-1.0'; do
    grep -qF "$want" "$metainfo" || fail "the metainfo lacks $want"
done
echo "ok: desktop entry and AppStream metadata are valid"

# 2. Compressed as Debian wants it: gzip -9 without a name or a time stamp, which would make
# two builds differ. Header bytes 3 to 7: the flags (no FNAME) and the time (0).
for gz in "$stage"/share/man/man1/*.gz "$stage/share/doc/tamberlo/changelog.gz"; do
    gzip -t "$gz" || fail "$gz is no gzip file"
    [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' \n')" = 0000000000 ] \
        || fail "$gz carries a file name or a time stamp"
done
echo "ok: manual pages and changelog are compressed without name or time stamp"

# 3. The manual pages render without a single warning, and name this version.
for page in tamberlo tamberlo-calc; do
    gz=$stage/share/man/man1/$page.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" >"$work/$page.txt" 2>"$work/$page.err" \
        || fail "man could not render $page.1"
    if [ -s "$work/$page.err" ]; then
        cat "$work/$page.err" >&2
        fail "$page.1 renders with warnings"
    fi
    grep -q "^NAME" "$work/$page.txt" || fail "$page.1 rendered to no page"
    zcat "$gz" >"$work/$page.1"
    grep -q "^\.TH .*\"Tamberlo $version\"" "$work/$page.1" || fail "$page.1 does not name version $version"
done
echo "ok: both manual pages render without warnings"

# 4. Every option that tamberlo-calc --help lists is in its manual page and in both
# completions.
calc=$build/src/tamberlo-calc
options=$("$calc" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "tamberlo-calc --help lists no option"
sed 's/\\-/-/g' "$work/tamberlo-calc.1" >"$work/calc.1"
for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/calc.1" || fail "the manual page lacks $option"
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$stage/share/bash-completion/completions/tamberlo-calc" \
        || fail "the bash completion lacks $option"
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$stage/share/zsh/vendor-completions/_tamberlo-calc" \
        || fail "the zsh completion lacks $option"
done
echo "ok: the manual page and the completions hold every option of --help: $(tr '\n' ' ' <<<"$options")"

# 5. The bash completion, as bash calls it: COMP_WORDS as bash splits the line (an '=' is a
# word of its own), the cursor in the last word.
complete_line() {
    bash --norc --noprofile -c '
        source "$1"
        shift
        function=$(complete -p tamberlo-calc | sed -n -E "s/.*-F ([^ ]+).*/\1/p")
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        "$function" tamberlo-calc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "
    ' complete "$stage/share/bash-completion/completions/tamberlo-calc" "$@"
}
while IFS='|' read -r line expected; do
    read -r -a words <<<"$line"
    [ "${line: -1}" = " " ] && words+=("")
    got=$(complete_line "${words[@]}")
    [ "$got" = "$expected" ] || fail "completing '$line' gave '$got', not '$expected'"
done <<'TABLE'
tamberlo-calc --series E|E12 E192 E24 E48 E6 E96 
tamberlo-calc --series |E12 E192 E24 E48 E6 E96 
tamberlo-calc --series = E1|E12 E192 
tamberlo-calc --series =|E12 E192 E24 E48 E6 E96 
tamberlo-calc --chip 38|3842/43 3844/45 
tamberlo-calc --chip UC38|UC3842 UC3843 UC3844 UC3845 
tamberlo-calc --freq 100k --duty 50 --ser|--series 
tamberlo-calc --rt-t|--rt-tolerance 
tamberlo-calc --freq 100k --duty 50 --sp|--spice 
tamberlo-calc --freq 100k --duty 50 --rep|--report 
tamberlo-calc --ct-series E1|E12 E192 
tamberlo-calc --rt 1k --ct 1n --meas|--measured-duty --measured-freq 
tamberlo-calc --rt 1k --ct 1n --measured-freq 8|
tamberlo-calc --help|--help --help-all 
tamberlo-calc --freq 1|
TABLE
zsh -n "$stage/share/zsh/vendor-completions/_tamberlo-calc" || fail "the zsh completion does not parse"
echo "ok: the bash completion completes options, chips and series; the zsh one parses"

# 6. The changelog and the copyright, in Debian's formats.
zcat "$stage/share/doc/tamberlo/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
    || fail "the changelog's latest entry is not version $version"
[ "$(head -n1 "$stage/share/doc/tamberlo/copyright")" \
    = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] \
    || fail "the copyright file is not in the machine-readable format"
echo "ok: changelog $version and a machine-readable copyright file"

# 7. The package, built twice: the same bytes, as SOURCE_DATE_EPOCH comes from the sources.
unset SOURCE_DATE_EPOCH
for n in 1 2; do
    cpack --config "$build/CPackConfig.cmake" -B "$work/pkg$n" >"$work/cpack$n.log" 2>&1 \
        || { cat "$work/cpack$n.log" >&2; fail "cpack failed"; }
done
if grep -n 'CMake Warning\|CMake Error' "$work/cpack1.log"; then fail "cpack warned"; fi
debs=("$work"/pkg1/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}
cmp "$deb" "$work/pkg2/$(basename "$deb")" || fail "two builds of the package differ"
echo "ok: two builds of $(basename "$deb") are byte-identical"

if epoch=$(git -C "$here/../.." log -1 --format=%ct 2>/dev/null); then
    stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
    dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv >"$work/listing"
    if grep -v -F " $stamp " "$work/listing"; then
        fail "these files of the package are not stamped with the last commit's time $stamp"
    fi
    echo "ok: every file of the package carries the last commit's time, $stamp"
fi

[ "$(dpkg-deb -f "$deb" Package)" = tamberlo ] || fail "package name is not tamberlo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
*libc6*libqt5widgets5* | *libc6*libqt6widgets6*) ;;
*) fail "dependencies look wrong: $depends" ;;
esac
dpkg-deb -f "$deb" Description >"$work/description"
awk 'length > 80 { bad = 1; print } END { exit bad }' "$work/description" \
    || fail "the description has lines over 80 columns"
grep -q '^ The package also holds tamberlo-calc' "$work/description" \
    || fail "the description has no paragraph on tamberlo-calc"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub("^\\./", "", $6); print $6 }' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package holds other files than the install"
echo "ok: package tamberlo $version, Depends: $depends"

# 8. lintian: no error and no warning; in a hardened build not even a missing hardening feature.
lintian_status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 \
    || lintian_status=$?
cat "$work/lintian"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"
if [ "$hardened" = 1 ] && grep -E '^[EWI]: tamberlo: hardening-' "$work/lintian"; then
    fail "the hardened build misses a hardening feature"
fi
echo "ok: lintian passes"

# 9. The source package: one top folder, no build output, no install prefix.
cpack --config "$build/CPackSourceConfig.cmake" -B "$work/src" >"$work/cpack-src.log" 2>&1 \
    || { cat "$work/cpack-src.log" >&2; fail "cpack of the sources failed"; }
if grep -n 'CMake Warning\|CMake Error' "$work/cpack-src.log"; then fail "cpack of the sources warned"; fi
tarball=$work/src/tamberlo-$version.tar.xz
[ -f "$tarball" ] || fail "no source package tamberlo-$version.tar.xz: $(ls "$work/src")"
tar -tJf "$tarball" >"$work/sources"
top=tamberlo-$version
if grep -v -E "^$top/" "$work/sources"; then fail "these are outside $top/"; fi
if grep -E "^$top/(build[^/]*|usr|_CPack_Packages)/" "$work/sources"; then
    fail "the source package holds build output or an install prefix"
fi
for want in CMakeLists.txt CMakePresets.json packaging/changelog docs/man/tamberlo-calc.1 \
    src/cli/main.cpp scripts/test.sh; do
    grep -qx "$top/$want" "$work/sources" || fail "the source package lacks $want"
done
echo "ok: source package $(basename "$tarball"), $(wc -l <"$work/sources") entries, no build/ and no usr/"

# 10. The packaged calculator answers, and the packaged program starts, shows its window and
# exits 0 when closed.
dpkg-deb -x "$deb" "$work/root"
answer=$("$work/root/usr/bin/tamberlo-calc" --rt 10k --ct 3.3n --json) \
    || fail "the packaged tamberlo-calc failed"
[[ $answer == *'"frequency_hz":'* ]] || fail "the packaged tamberlo-calc gave no answer: $answer"
xvfb_start
trap 'xvfb_stop; rm -rf "$work"' EXIT
start_tamberlo "$work/root/usr/bin/tamberlo"
"$closer" "$TAMBERLO_WID"
expect_exit_zero "$TAMBERLO_PID" "closing the packaged program's window"
