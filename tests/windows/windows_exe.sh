#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs as shipped: tamberlo.exe is a 64-bit GUI executable whose only
# resource is its icon; under Wine, on a private Xvfb, its window opens at its fixed size,
# computes as keys are typed, opens its design sheet on Ctrl+D, and ends with exit code 0 on
# Escape and on a window manager's close request; tamberlo-calc.exe prints what the Linux
# build prints, and writes its charts as PNG and its report as PDF.
# Usage: windows_exe.sh TAMBERLO_EXE TAMBERLO_CALC_EXE LINUX_TAMBERLO_CALC X11_CLOSE_REQUEST
set -euo pipefail

usage="usage: windows_exe.sh TAMBERLO_EXE TAMBERLO_CALC_EXE LINUX_TAMBERLO_CALC X11_CLOSE_REQUEST"
exe=${1:?$usage}
calc_exe=${2:?$usage}
linux_calc=${3:?$usage}
closer=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

# A quick local run may leave the cross-build out on purpose; nothing else skips this test.
if [ "${TAMBERLO_SKIP_WINDOWS:-}" = 1 ]; then
    echo "SKIP: TAMBERLO_SKIP_WINDOWS=1: the Windows build was left out of this run" >&2
    exit 77
fi
for f in "$exe" "$calc_exe"; do
    [ -f "$f" ] || fail "$f does not exist: build it with scripts/windows.sh"
done
for tool in x86_64-w64-mingw32-objdump wrestool Xvfb xdotool xprop import compare convert identify \
    pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

xvfb_start
work=$XVFB_DIR

# 1. The file: PE32+ (optional header magic 0x20b) for the Windows GUI subsystem (2).
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -qE '^Magic[[:space:]]+020b' <<<"$headers" || fail "not a PE32+ executable"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" \
    || fail "subsystem is not Windows GUI: $(grep -E '^Subsystem' <<<"$headers")"
echo "ok: PE32+ executable for the Windows GUI subsystem"

# 2. Its resources: one icon group IDI_ICON1 (type 14) and the one icon (type 3) it names;
# no version block (type 16) and nothing else.
wrestool -l "$exe" >"$work/resources"
cat "$work/resources"
[ "$(wc -l <"$work/resources")" -eq 2 ] || fail "expected exactly two resources"
grep -qE "^--type=14 --name='?IDI_ICON1'? " "$work/resources" || fail "no icon group IDI_ICON1"
icon_name=$(sed -nE 's/^--type=3 --name=([0-9]+) .*/\1/p' "$work/resources")
[ -n "$icon_name" ] || fail "no icon image"
wrestool -x --raw --type=14 --name=IDI_ICON1 "$exe" >"$work/group"
wrestool -x --raw --type=3 --name="$icon_name" "$exe" >"$work/icon"

# byte FILE OFFSET, u16 FILE OFFSET, u32 FILE OFFSET: little-endian integers.
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
u16() { echo $(($(byte "$1" "$2") + 256 * $(byte "$1" $(($2 + 1))))); }
u32() { echo $(($(u16 "$1" "$2") + 65536 * $(u16 "$1" $(($2 + 2))))); }
expect() {
    [ "$2" = "$3" ] || fail "$1 is $2, expected $3"
}
# GRPICONDIR: reserved 0, type 1, one entry; the 14-byte entry: width, height, colours,
# reserved, planes, bits per pixel, image size, image id.
expect "icon group size" "$(stat -c %s "$work/group")" 20
expect "icon group type" "$(u16 "$work/group" 2)" 1
expect "icon group entries" "$(u16 "$work/group" 4)" 1
expect "icon width" "$(byte "$work/group" 6)" 48
expect "icon height" "$(byte "$work/group" 7)" 48
expect "icon bits per pixel" "$(u16 "$work/group" 12)" 32
expect "icon image size" "$(u32 "$work/group" 14)" "$(stat -c %s "$work/icon")"
expect "icon image id" "$(u16 "$work/group" 18)" "$icon_name"
# The image: a BITMAPINFOHEADER of 48 x 48 at 32 bits (its height counts the mask too).
expect "bitmap header size" "$(u32 "$work/icon" 0)" 40
expect "bitmap width" "$(u32 "$work/icon" 4)" 48
expect "bitmap height" "$(u32 "$work/icon" 8)" 96
expect "bitmap bits per pixel" "$(u16 "$work/icon" 14)" 32
echo "ok: the only resources are the icon group IDI_ICON1 and its 48x48, 32-bit icon"

# 3. The command-line calculator prints the Linux build's JSON, with Windows line ends.
"$linux_calc" --freq 100k --duty 50 --json >"$work/linux.json"
# shellcheck source=wine.sh
source "$here/wine.sh"
wine_start
rc=0
"$WINE" "$calc_exe" --freq 100k --duty 50 --json >"$work/wine.json" || rc=$?
[ "$rc" -eq 0 ] || fail "tamberlo-calc.exe --json exited with $rc"
grep -q $'\r$' "$work/wine.json" || fail "tamberlo-calc.exe printed no CRLF line ends"
sed 's/\r$//' "$work/wine.json" >"$work/wine-lf.json"
cmp "$work/linux.json" "$work/wine-lf.json" \
    || fail "tamberlo-calc.exe printed $(cat "$work/wine-lf.json"), not $(cat "$work/linux.json")"
echo "ok: tamberlo-calc.exe --json prints the Linux build's output"

# Its charts, at the Windows path of a file in the work folder: a PNG of the Linux build's
# size; an SVG is refused as a usage mistake, as the static Qt has no Qt SVG.
winpath() { "$WINE" winepath -w "$1" | tr -d '\r'; }
"$linux_calc" --freq 100k --duty 50 --plot "$work/linux.png" >/dev/null
rc=0
"$WINE" "$calc_exe" --freq 100k --duty 50 --plot "$(winpath "$work/wine.png")" >/dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "tamberlo-calc.exe --plot chart.png exited with $rc"
linux_size=$(identify -format '%m %wx%h' "$work/linux.png")
wine_size=$(identify -format '%m %wx%h' "$work/wine.png") || fail "tamberlo-calc.exe wrote no image"
[ "$wine_size" = "$linux_size" ] || fail "tamberlo-calc.exe --plot wrote $wine_size, not $linux_size"
[ "$(convert "$work/wine.png" -format '%k' info:)" -gt 64 ] || fail "tamberlo-calc.exe drew a blank chart"
rc=0
"$WINE" "$calc_exe" --freq 100k --duty 50 --plot "$(winpath "$work/wine.svg")" \
    >/dev/null 2>"$work/svg.err" || rc=$?
[ "$rc" -eq 2 ] || fail "tamberlo-calc.exe --plot chart.svg exited with $rc, not 2"
grep -q "writes no SVG" "$work/svg.err" || fail "--plot chart.svg said: $(cat "$work/svg.err")"
[ ! -e "$work/wine.svg" ] || fail "tamberlo-calc.exe --plot chart.svg left a file"
echo "ok: tamberlo-calc.exe --plot writes a PNG ($wine_size) and refuses an SVG"

# Its report: a PDF that poppler reads, holding the design's figures and the command line.
rc=0
"$WINE" "$calc_exe" --freq 100k --duty 50 --report "$(winpath "$work/wine.pdf")" >/dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "tamberlo-calc.exe --report exited with $rc"
pdftotext "$work/wine.pdf" "$work/wine.txt" || fail "tamberlo-calc.exe --report wrote no PDF"
for text in "722.9" "tamberlo-calc --chip"; do
    grep -qF "$text" "$work/wine.txt" || fail "the report of tamberlo-calc.exe holds no \"$text\""
done
echo "ok: tamberlo-calc.exe --report writes a PDF with the design's figures"

# 4. The window.
# size WID: "WIDTH HEIGHT" of the window.
size() {
    xdotool getwindowgeometry "$1" | awk '/Geometry/ { sub("x", " ", $2); print $2 }'
}
# A fixed size shows in the hints the window gives a window manager: minimum = maximum.
check_fixed_size() {
    local wid=$1 w h hints
    read -r w h < <(size "$wid")
    if [ "$w" -lt 200 ] || [ "$h" -lt 40 ]; then
        fail "window is only ${w}x${h}"
    fi
    hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
    if ! grep -qF "program specified minimum size: $w by $h" <<<"$hints" \
        || ! grep -qF "program specified maximum size: $w by $h" <<<"$hints"; then
        fail "window of ${w}x${h} is not of fixed size: $hints"
    fi
    echo "ok: window of fixed size ${w}x${h}"
}

# The pointer in a corner that no window of the program covers, in both runs below: a field
# under it would be drawn hovered.
xdotool mousemove 0 0
start_tamberlo "$WINE" "$exe"
pid=$TAMBERLO_PID
wid=$TAMBERLO_WID
echo "ok: window titled Tamberlo appeared"
check_fixed_size "$wid"
read -r first_size < <(size "$wid")
xdotool windowfocus --sync "$wid"
await_steady "$wid" "$work/start.png" results || fail "the results never came to rest"
xdotool type --delay 60 100
xdotool key Return
await_steady "$wid" "$work/freq.png" results "$work/start.png" \
    || fail "results did not change after typing a frequency"
xdotool type --delay 60 50
await_steady "$wid" "$work/design.png" results "$work/freq.png" \
    || fail "results did not change after typing a duty cycle"
echo "ok: typed keys changed the results shown"
# The whole window with the design typed in, at rest. Nothing in it blinks: wine.sh turns
# the caret off, and Wine's own caret, which Qt places at the text cursor for input methods
# and which Wine draws and blinks by itself, is gone once a key has been typed.
await_steady "$wid" "$work/window-design.png" || fail "the window with a design never came to rest"

# 5. Ctrl+D opens the design sheet: a window of its own, which the window manager may
# resize, drawn once it shows its table and chart (far more colours than a blank window).
xdotool key ctrl+d
sheet=$(timeout "$SCREEN_TIMEOUT" xdotool search --sync --onlyvisible --name '^Design .* Tamberlo$' |
    head -n1) || true
[ -n "$sheet" ] || fail "Ctrl+D opened no window titled \"Design — Tamberlo\""
[ "$sheet" != "$wid" ] || fail "the design sheet is not a window of its own"
if xprop -id "$sheet" WM_NORMAL_HINTS | grep -q "program specified maximum size"; then
    read -r sheet_w sheet_h < <(size "$sheet")
    xprop -id "$sheet" WM_NORMAL_HINTS | grep -qF "program specified maximum size: $sheet_w by $sheet_h" \
        && fail "the design sheet is of fixed size ${sheet_w}x${sheet_h}"
fi
# colours WID: how many colours a screenshot of the window holds (0 where none was taken).
colours() {
    import -window "$1" "$work/sheet.png" 2>/dev/null || { echo 0 && return; }
    convert "$work/sheet.png" -format '%k\n' info:
}
deadline=$((SECONDS + SCREEN_TIMEOUT))
until [ "$(colours "$sheet")" -gt 64 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the design sheet showed nothing within $SCREEN_TIMEOUT s"
    sleep 0.1
done
echo "ok: Ctrl+D opened the design sheet, a window of its own with its table and chart"

# 6. Escape in the window ends the program, sheet and all. The sheet is the active window
# now, and Wine gives the keys to its active window whatever has the X focus: moved beside the
# window, so that it covers none of it, it leaves the window to a click on its "chip" label,
# which makes the window the active one again, as on Windows.
read -r x _ < <(xdotool getwindowgeometry "$wid" | awk '/Position/ { sub(",", " ", $2); print $2 }')
read -r w _ < <(size "$wid")
xdotool windowmove --sync "$sheet" $((x + w + 20)) 0
xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 12 8 click 1
xdotool key Escape
xdotool mousemove 0 0
expect_exit_zero "$pid" "Escape with the design sheet open"

# 7. Arguments that are no toolkit options change nothing: the same window, drawn the same
# after the same keys.
start_tamberlo "$WINE" "$exe" --no-such-option extra-argument
read -r other_size < <(size "$TAMBERLO_WID")
[ "$other_size" = "$first_size" ] || fail "with arguments the window is $other_size, not $first_size"
xdotool windowfocus --sync "$TAMBERLO_WID"
xdotool type --delay 60 100
xdotool key Return
xdotool type --delay 60 50
await_like "$TAMBERLO_WID" "$work/window-args.png" "" "$work/window-design.png" \
    || fail "with arguments the window looks different"
echo "ok: arguments that are no toolkit options changed nothing"

# 8. A window manager's close request.
"$closer" "$TAMBERLO_WID"
expect_exit_zero "$TAMBERLO_PID" "WM_DELETE_WINDOW"

[ -n "${E2E_KEEP:-}" ] && cp "$work"/*.png "$E2E_KEEP"/
echo "windows: all checks passed"
