#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The design sheet of the real program on two screens, under a private Xvfb and D-Bus
# session each. A German desktop on a 1366 x 768 laptop screen: the sheet shows 660,7 Ω for
# 100 kHz at 45 %, opens beside the window and within the screen, and Escape in it closes it
# while the window stays. A 2560 x 1600 screen at QT_SCALE_FACTOR=2: the sheet again beside
# the window, within the screen. Screenshots of both; E2E_KEEP=DIR keeps them.
set -euo pipefail

app=${1:?usage: sheet_screens.sh TAMBERLO}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

skip_unless_installed Xvfb xdotool import compare
skip_unless_atspi
ensure_locale "$TEST_LOCALE"
locale -a 2>/dev/null | grep -qx de_DE.utf8 || skip "the locale de_DE.UTF-8 is not there"
kept=$(mktemp -d)
trap 'rm -rf "$kept"' EXIT

sheet_title='^Design .* Tamberlo$'

# The visible sheet's window id, empty where there is none.
visible_sheet() {
    xdotool search --onlyvisible --name "$sheet_title" 2>/dev/null | head -n1
}

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, as long as the screen waits.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + SCREEN_TIMEOUT))
    until "$@" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $SCREEN_TIMEOUT s"
        sleep 0.1
    done
}

sheet_shown() { [ -n "$(visible_sheet)" ]; }
sheet_gone() { [ -z "$(visible_sheet)" ]; }

# geometry WID: "X Y W H" of the window on the screen.
geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$X $Y $WIDTH $HEIGHT"
}

# beside_within WINDOW SHEET SCREEN_W SCREEN_H: the sheet inside the screen, and neither
# window covering any of the other.
beside_within() {
    local wx wy ww wh sx sy sw sh
    read -r wx wy ww wh < <(geometry "$1")
    read -r sx sy sw sh < <(geometry "$2")
    echo "window at ${wx},${wy} ${ww}x${wh}; sheet at ${sx},${sy} ${sw}x${sh}"
    if [ "$sx" -lt 0 ] || [ "$sy" -lt 0 ] || [ $((sx + sw)) -gt "$3" ] || [ $((sy + sh)) -gt "$4" ]; then
        fail "the sheet reaches beyond the ${3}x${4} screen"
    fi
    if [ "$sx" -lt $((wx + ww)) ] && [ "$wx" -lt $((sx + sw)) ] \
        && [ "$sy" -lt $((wy + wh)) ] && [ "$wy" -lt $((sy + sh)) ]; then
        fail "the sheet and the window overlap"
    fi
    echo "ok: the sheet stands beside the window, within the screen"
}

# open_sheet_on_design: types 100 kHz and 45 % into the window, Ctrl+D, and waits for the
# sheet; sets sheet.
open_sheet_on_design() {
    xdotool windowfocus --sync "$TAMBERLO_WID"
    xdotool type --delay 40 100
    xdotool key Return
    xdotool type --delay 40 45
    xdotool key ctrl+d
    wait_until "window titled \"Design — Tamberlo\"" sheet_shown
    sheet=$(visible_sheet)
}

# 1. A German desktop on a laptop's screen.
XVFB_SCREEN=1366x768 xvfb_start
atspi_start
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 start_tamberlo "$app"
open_sheet_on_design
atspi_reads "$here/sheet_atspi.py" "$TAMBERLO_PID" --subject "3842/43, 100 kHz, Dmax 45 %" \
    --figure "Exact RT=660,7 Ω" || fail "the German sheet reads otherwise"
echo "ok: the German sheet shows 660,7 Ω"
beside_within "$TAMBERLO_WID" "$sheet" 1366 768
await_steady root "$kept/sheet-1366x768-de.png" || fail "the screen did not settle"
xdotool windowfocus --sync "$sheet"
xdotool key Escape
wait_until "closing of the sheet by Escape" sheet_gone
xdotool search --onlyvisible --name '^Tamberlo$' >/dev/null || fail "the window went with the sheet"
kill -0 "$TAMBERLO_PID" || fail "the program ended with the sheet"
echo "ok: Escape closed the sheet, and the window stays"
xdotool windowfocus --sync "$TAMBERLO_WID"
xdotool key Escape
expect_exit_zero "$TAMBERLO_PID" "Escape in the window"
screen_stop

# 2. A large screen at twice the scale.
XVFB_SCREEN=2560x1600 xvfb_start
atspi_start
QT_SCALE_FACTOR=2 start_tamberlo "$app"
open_sheet_on_design
atspi_reads "$here/sheet_atspi.py" "$TAMBERLO_PID" --figure "Exact RT=660.7 Ω" \
    || fail "the sheet at twice the scale reads otherwise"
beside_within "$TAMBERLO_WID" "$sheet" 2560 1600
await_steady root "$kept/sheet-2560x1600-scale2.png" || fail "the screen did not settle"
xdotool windowfocus --sync "$TAMBERLO_WID"
xdotool key Escape
expect_exit_zero "$TAMBERLO_PID" "Escape in the window"

[ -n "${E2E_KEEP:-}" ] && cp "$kept"/sheet-*.png "$E2E_KEEP"/
echo "e2e sheet screens: all checks passed"
