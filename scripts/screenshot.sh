#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the real window under a private Xvfb, with a design typed in.
# Usage: scripts/screenshot.sh [TAMBERLO_BINARY]
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

app=${1:-$(build_dir run)/src/tamberlo}
[ -x "$app" ] || { echo "No program at $app: build it first (scripts/run.sh)" >&2; exit 1; }
# A window manager, so that the picture shows the title bar a user sees.
ensure_packages "${X11_PACKAGES[@]}" openbox

xvfb_start
openbox >/dev/null 2>&1 &
sleep 1

start_tamberlo "$app"
pid=$TAMBERLO_PID
wid=$TAMBERLO_WID
sleep 0.5
xdotool windowfocus --sync "$wid"
xdotool type --delay 40 100
xdotool key Return
xdotool type --delay 40 50
sleep 0.5
import -frame -window "$wid" "$TAMBERLO_ROOT/docs/screenshot.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Wrote docs/screenshot.png"
