#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a private Xvfb and a private D-Bus session, read over AT-SPI as
# a screen reader reads it: every field's role, name, caption and description, the
# results' read-only state, the numbers of a typed design, and no number where the
# window shows none.
set -euo pipefail

app=${1:?usage: atspi_tree.sh TAMBERLO}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

skip_unless_installed Xvfb xdotool
skip_unless_atspi
xvfb_start
atspi_start

# check FREQ DUTY RT CT: waits until the four fields read these texts, for as long as the
# other screen tests wait.
check() {
    atspi_reads "$here/atspi_tree.py" "$TAMBERLO_PID" "$@" \
        || fail "the accessibility tree differs from the window"
}

start_tamberlo "$app"
xdotool windowfocus --sync "$TAMBERLO_WID"
check 0kHz 0% 0.0KΩ 0.00nF
echo "ok: the start-up state"

# The worked example: 3842/43, 100 kHz, 50 %.
xdotool type --delay 40 100
xdotool key Return
xdotool type --delay 40 50
check 100kHz 50% 0.7KΩ 12.66nF
echo "ok: a typed design"

# 100 %: no time is left to discharge, and there is no RT or CT.
xdotool key ctrl+a
xdotool type --delay 40 100
check 100kHz 100% KΩ nF
echo "ok: no number where the window shows none"

xdotool key Escape
expect_exit_zero "$TAMBERLO_PID" "Escape"
echo "atspi: all checks passed"
