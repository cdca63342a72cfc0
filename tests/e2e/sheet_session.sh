#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The design sheet of the real program, under a private Xvfb and a private D-Bus session:
# a design typed into the window, Ctrl+D opens the sheet, and the sheet follows a second
# design typed there, and a third with no design, read over AT-SPI as a screen reader reads
# it (every control named and described, every cell of the pairs table) and seen in
# screenshots; Escape in the window then ends the program, sheet and all, with exit code 0.
# E2E_KEEP=DIR keeps the screenshots.
set -euo pipefail

app=${1:?usage: sheet_session.sh TAMBERLO}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

skip_unless_installed Xvfb xdotool import compare
skip_unless_atspi
xvfb_start
atspi_start
work=$XVFB_DIR

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, for as long as the other
# screen tests wait.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + SCREEN_TIMEOUT))
    until "$@" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $SCREEN_TIMEOUT s"
        sleep 0.1
    done
}

# settled_shot WID OUT: a picture of the window once three shots in a row are the same.
settled_shot() {
    local wid=$1 out=$2 same=0 deadline=$((SECONDS + SCREEN_TIMEOUT))
    import -window "$wid" "$work/last.png"
    while [ "$same" -lt 2 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window did not settle within $SCREEN_TIMEOUT s"
        import -window "$wid" "$work/next.png"
        if same_pixels "$work/last.png" "$work/next.png"; then
            same=$((same + 1))
        else
            same=0
        fi
        mv "$work/next.png" "$work/last.png"
    done
    mv "$work/last.png" "$out"
}

# sheet_reads ARGS...: the sheet over AT-SPI, as sheet_atspi.py checks it.
sheet_reads() {
    atspi_reads "$here/sheet_atspi.py" "$TAMBERLO_PID" "$@" \
        || fail "the sheet reads otherwise"
}

start_tamberlo "$app"
window=$TAMBERLO_WID
xdotool windowfocus --sync "$window"

# 1. The worked example, then Ctrl+D.
xdotool type --delay 40 100
xdotool key Return
xdotool type --delay 40 50
xdotool key ctrl+d
sheet=
find_sheet() {
    sheet=$(xdotool search --onlyvisible --name '^Design .* Tamberlo$' | head -n1)
    [ -n "$sheet" ]
}
wait_until "window titled \"Design — Tamberlo\"" find_sheet
echo "ok: Ctrl+D opened the design sheet"
# Beside the window, not under it: nothing else draws over what the screenshots take.
xdotool windowmove --sync "$sheet" 0 80
sheet_reads --subject "3842/43, 100 kHz, Dmax 50 %" --figure "Exact RT=722.9 Ω" \
    --figure "Exact CT=12.66 nF" \
    --row "0=698.0 Ω|12.00 nF|105.1 kHz|+5.11 %|48.12 %|-3.76 %|38.03 %"
settled_shot "$sheet" "$work/sheet-100k-50.png"

# 2. A second design typed into the window: 50 kHz at 90 %.
xdotool windowfocus --sync "$window"
xdotool key shift+Tab
xdotool type --delay 40 50
xdotool key Return
xdotool type --delay 40 90
sheet_reads --subject "3842/43, 50 kHz, Dmax 90 %" --figure "Exact RT=3.537 kΩ" \
    --figure "Exact CT=9.312 nF"
echo "ok: the sheet follows the second design"
settled_shot "$sheet" "$work/sheet-50k-90.png"
same_pixels "$work/sheet-100k-50.png" "$work/sheet-50k-90.png" \
    && fail "the sheet looks the same for the second design"
echo "ok: the sheet on screen changed with the design"

# 3. 100 %: the window shows no number, and the sheet says why, with no figure.
xdotool key ctrl+a
xdotool type --delay 40 100
sheet_reads --subject "3842/43, 50 kHz, Dmax 100 %" \
    --reason "At 100 %, the 3842/43's maximum duty cycle"
echo "ok: no figure where the window shows no number"
settled_shot "$sheet" "$work/sheet-50k-100.png"

# 4. Escape in the window ends the program, sheet and all.
xdotool windowfocus --sync "$window"
xdotool key Escape
expect_exit_zero "$TAMBERLO_PID" "Escape with the sheet open"

[ -n "${E2E_KEEP:-}" ] && cp "$work"/sheet-*.png "$E2E_KEEP"/
echo "e2e sheet: all checks passed"
