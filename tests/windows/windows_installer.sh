#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows release files as a user gets them. The portable zip holds the two programs as
# built, the licence and the readme in one folder. The installer, under Wine in a throwaway
# prefix: installs silently into Program Files\Tamberlo with the very programs, a Start-menu
# shortcut and an Add/Remove Programs entry; the installed programs run (the calculator
# prints the Linux build's JSON, the window opens and closes); and its uninstaller, as
# silently, leaves no file, shortcut or registry entry of Tamberlo behind.
# Usage: windows_installer.sh INSTALLER ZIP TAMBERLO_EXE TAMBERLO_CALC_EXE LINUX_TAMBERLO_CALC VERSION
set -euo pipefail

usage="usage: windows_installer.sh INSTALLER ZIP TAMBERLO_EXE TAMBERLO_CALC_EXE LINUX_TAMBERLO_CALC VERSION"
installer=${1:?$usage}
zip=${2:?$usage}
exe=${3:?$usage}
calc_exe=${4:?$usage}
linux_calc=${5:?$usage}
version=${6:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

# A quick local run may leave the cross-build out on purpose; nothing else skips this test.
if [ "${TAMBERLO_SKIP_WINDOWS:-}" = 1 ]; then
    echo "SKIP: TAMBERLO_SKIP_WINDOWS=1: the Windows build was left out of this run" >&2
    exit 77
fi
for f in "$installer" "$zip" "$exe" "$calc_exe"; do
    [ -f "$f" ] || fail "$f does not exist: build it with scripts/windows.sh"
done
for tool in unzip Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# 1. The zip: one folder with the programs, byte for byte as built, the licence and the readme.
top=Tamberlo-$version-win64
listing=$(unzip -Z1 "$zip" | sort)
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/tamberlo-calc.exe" "$top/tamberlo.exe")
[ "$listing" = "$expected" ] || fail "the zip holds $(echo "$listing" | paste -sd' '), not $(echo "$expected" | paste -sd' ')"
unzip -p "$zip" "$top/tamberlo.exe" | cmp -s - "$exe" || fail "the zip's tamberlo.exe is not the one built"
unzip -p "$zip" "$top/tamberlo-calc.exe" | cmp -s - "$calc_exe" || fail "the zip's tamberlo-calc.exe is not the one built"
echo "ok: the zip lists both programs, as built, with LICENSE.txt and README.txt in $top/"

xvfb_start
work=$XVFB_DIR
# shellcheck source=wine.sh
source "$here/wine.sh"
wine_start
drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Tamberlo"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlo'

# mentions: the lines of the prefix's registry that name Tamberlo (Wine keeps it in text files,
# written out once the server has stopped).
mentions() {
    "$WINESERVER" -w
    grep -ih tamberlo "$WINEPREFIX"/*.reg || true
}
[ -z "$(mentions)" ] || fail "the fresh prefix already names Tamberlo"

# 2. The silent install.
rc=0
"$WINE" "$installer" /S >"$work/install.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "the silent install exited with $rc: $(cat "$work/install.log")"
"$WINESERVER" -w
echo "ok: the silent install exited with 0"

installed=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort | paste -sd' ')
[ "$installed" = "LICENSE.txt README.txt Uninstall.exe tamberlo-calc.exe tamberlo.exe" ] \
    || fail "Program Files\\Tamberlo holds: $installed"
cmp -s "$folder/tamberlo.exe" "$exe" || fail "the installed tamberlo.exe is not the one built"
cmp -s "$folder/tamberlo-calc.exe" "$calc_exe" || fail "the installed tamberlo-calc.exe is not the one built"
echo "ok: Program Files\\Tamberlo holds both programs as built, the licence, the readme and the uninstaller"

shortcut="$start_menu/Tamberlo/Tamberlo.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut Tamberlo: $(cd "$drive_c" && find . -name '*.lnk' | paste -sd' ')"
LC_ALL=C grep -aqi 'Program Files\\Tamberlo\\tamberlo\.exe' "$shortcut" \
    || fail "the Start-menu shortcut does not lead to Program Files\\Tamberlo\\tamberlo.exe"
echo "ok: the Start-menu shortcut Tamberlo leads to the window"

"$WINE" reg query "$uninstall_key" >"$work/entry" 2>&1 || fail "no uninstall entry $uninstall_key"
# value NAME: the data of one value of the entry.
value() {
    sed -nE "s/^[[:space:]]+$1[[:space:]]+REG_[A-Z_]+[[:space:]]+(.*)\r?$/\1/p" "$work/entry" | tr -d '\r'
}
expect_value() {
    [ "$(value "$1")" = "$2" ] || fail "the uninstall entry's $1 is \"$(value "$1")\", not \"$2\""
}
expect_value DisplayName Tamberlo
expect_value DisplayVersion "$version"
expect_value Publisher "The Tamberlo developers"
expect_value DisplayIcon 'C:\Program Files\Tamberlo\tamberlo.exe'
expect_value UninstallString '"C:\Program Files\Tamberlo\Uninstall.exe"'
echo "ok: the uninstall entry names Tamberlo $version, its publisher, icon and uninstaller"

# 3. The installed programs run.
"$linux_calc" --freq 100k --duty 50 --json >"$work/linux.json"
rc=0
"$WINE" 'C:\Program Files\Tamberlo\tamberlo-calc.exe' --freq 100k --duty 50 --json >"$work/wine.json" || rc=$?
[ "$rc" -eq 0 ] || fail "the installed tamberlo-calc.exe exited with $rc"
sed 's/\r$//' "$work/wine.json" | cmp -s - "$work/linux.json" \
    || fail "the installed tamberlo-calc.exe printed $(cat "$work/wine.json")"
echo "ok: the installed tamberlo-calc.exe prints the Linux build's JSON"
start_tamberlo "$WINE" 'C:\Program Files\Tamberlo\tamberlo.exe'
echo "ok: the installed tamberlo.exe opened its window"
xdotool windowfocus --sync "$TAMBERLO_WID"
xdotool key Escape
expect_exit_zero "$TAMBERLO_PID" "Escape"

# 4. The silent uninstall. The uninstaller runs on from a copy of itself, so that it can
# delete itself; wait for the server to stop, which it does once every program has ended.
rc=0
"$WINE" 'C:\Program Files\Tamberlo\Uninstall.exe' /S >"$work/uninstall.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "the silent uninstall exited with $rc: $(cat "$work/uninstall.log")"
left=$(mentions)
[ ! -e "$folder" ] || fail "Program Files\\Tamberlo is still there: $(cd "$folder" && find . | paste -sd' ')"
[ ! -e "$start_menu/Tamberlo" ] || fail "the Start-menu folder Tamberlo is still there"
lnks=$(cd "$drive_c" && find . -iname '*tamberlo*')
[ -z "$lnks" ] || fail "files of Tamberlo are left: $lnks"
[ -z "$left" ] || fail "the registry still names Tamberlo: $left"
if "$WINE" reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
echo "ok: the silent uninstall left no file, shortcut or registry entry of Tamberlo"
echo "windows installer: all checks passed"
