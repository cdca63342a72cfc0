#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a private Xvfb: its window appears with the WM_CLASS that its
# desktop entry names, typed keys reach the fields and change the results on screen, and
# Escape as well as a window manager's close request end it with exit code 0.
set -euo pipefail

usage="usage: x11_session.sh TAMBERLO X11_CLOSE_REQUEST DESKTOP_ENTRY"
app=${1:?$usage}
closer=${2:?$usage}
desktop_entry=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"
skip_unless_installed Xvfb xdotool xprop import compare convert
xvfb_start
work=$XVFB_DIR

# 1. Arguments that are no toolkit options are ignored; -style is the toolkit's own.
start_tamberlo "$app" -style Fusion --no-such-option extra-argument
pid=$TAMBERLO_PID
wid=$TAMBERLO_WID
echo "ok: window titled Tamberlo appeared"
read -r width height < <(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { sub("x", " ", $2); print $2 }')
if [ "$width" -lt 330 ] || [ "$height" -lt 59 ]; then fail "window is ${width}x${height}"; fi

# Docks and task bars tie a window to its launcher and icon by the class part of
# WM_CLASS (instance, class), which the desktop entry names as StartupWMClass.
wm_class=$(xprop -id "$wid" WM_CLASS)
[[ $wm_class =~ ^WM_CLASS\(STRING\)\ =\ \"([^\"]*)\",\ \"([^\"]*)\"$ ]] \
    || fail "unexpected WM_CLASS: $wm_class"
window_class=${BASH_REMATCH[2]}
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$startup_class" ] || fail "$desktop_entry names no StartupWMClass"
[ "$window_class" = "$startup_class" ] \
    || fail "WM_CLASS class is \"$window_class\", the desktop entry says \"$startup_class\""
echo "ok: WM_CLASS class \"$window_class\" is the desktop entry's StartupWMClass"

xdotool windowfocus --sync "$wid"
await_steady "$wid" "$work/start.png" results || fail "the results never came to rest"
xdotool type --delay 40 100
xdotool key Return
await_steady "$wid" "$work/freq.png" results "$work/start.png" \
    || fail "results did not change after typing a frequency"
xdotool type --delay 40 50
await_steady "$wid" "$work/design.png" results "$work/freq.png" \
    || fail "results did not change after typing a duty cycle"
echo "ok: typed keys changed the results shown"

xdotool key Escape
expect_exit_zero "$pid" "Escape"

# 2. A window manager's close request.
start_tamberlo "$app"
"$closer" "$TAMBERLO_WID"
expect_exit_zero "$TAMBERLO_PID" "WM_DELETE_WINDOW"

[ -n "${E2E_KEEP:-}" ] && cp "$work"/*.png "$E2E_KEEP"/
echo "e2e: all checks passed"
