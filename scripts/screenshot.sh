#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the real window under a private Xvfb, with a design typed in.
# With --wine, makes docs/screenshot-wine.png instead: the Windows build under Wine.
# Usage: scripts/screenshot.sh [TAMBERLO_BINARY]
#        scripts/screenshot.sh --wine [TAMBERLO_EXE]
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

wine=0
if [ "${1:-}" = --wine ]; then
    wine=1
    shift
    app=${1:-$TAMBERLO_ROOT/build/windows/dist/bin/tamberlo.exe}
    out=$TAMBERLO_ROOT/docs/screenshot-wine.png
    [ -f "$app" ] || { echo "No program at $app: build it first (scripts/windows.sh)" >&2; exit 1; }
else
    app=${1:-$(build_dir run)/src/tamberlo}
    out=$TAMBERLO_ROOT/docs/screenshot.png
    [ -x "$app" ] || { echo "No program at $app: build it first (scripts/run.sh)" >&2; exit 1; }
fi
# A window manager, so that the picture shows the title bar a user sees.
ensure_packages "${X11_PACKAGES[@]}" openbox
[ "$wine" -eq 0 ] || ensure_packages "${WINDOWS_PACKAGES[@]}"

xvfb_start
openbox >/dev/null 2>&1 &
sleep 1

if [ "$wine" -eq 1 ]; then
    source "$TAMBERLO_ROOT/tests/windows/wine.sh"
    wine_start
    start_tamberlo "$WINE" "$app"
else
    start_tamberlo "$app"
fi
pid=$TAMBERLO_PID
wid=$TAMBERLO_WID
sleep 0.5
xdotool windowfocus --sync "$wid"
xdotool type --delay 40 100
xdotool key Return
xdotool type --delay 40 50
# Once the results show the design and have come to rest.
await_steady "$wid" "$XVFB_DIR/results.png" results || { echo "The results never came to rest" >&2; exit 1; }
import -frame -window "$wid" "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Wrote ${out#"$TAMBERLO_ROOT"/}"
