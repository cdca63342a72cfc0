#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot-sheet.png: the real window with its design sheet, under a private
# Xvfb with a window manager, a design typed into the window and the sheet opened with
# Ctrl+D; the two windows, frames and all, side by side on a plain background.
# Usage: scripts/screenshot-sheet.sh [TAMBERLO_BINARY]
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

app=${1:-$(build_dir run)/src/tamberlo}
out=$TAMBERLO_ROOT/docs/screenshot-sheet.png
[ -x "$app" ] || { echo "No program at $app: build it first (scripts/run.sh)" >&2; exit 1; }
ensure_packages "${X11_PACKAGES[@]}" openbox

# A screen as large as a desktop's, where the sheet takes the size it takes there.
XVFB_SCREEN=2560x1440 xvfb_start
dir=$XVFB_DIR
openbox >/dev/null 2>&1 &
# The window manager first, so that it frames the windows as they appear.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

start_tamberlo "$app"
window=$TAMBERLO_WID
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool type --delay 40 100
xdotool key Return
xdotool type --delay 40 45
xdotool key ctrl+d
sheet=$(timeout 20 xdotool search --sync --onlyvisible --name '^Design .* Tamberlo$' | head -n1)
[ -n "$sheet" ] || fail "the design sheet did not open"
xdotool windowmove --sync "$window" 20 20
xdotool windowmove --sync "$sheet" 440 20

# The screen once it has settled (two shots in a row alike), with the sheet the active
# window: no text cursor blinks anywhere, the window's field shows its number.
xdotool windowactivate --sync "$sheet" 2>/dev/null || true
import -window root "$dir/screen.png"
for _ in $(seq 50); do
    sleep 0.2
    import -window root "$dir/again.png"
    same_pixels "$dir/screen.png" "$dir/again.png" && break
    mv "$dir/again.png" "$dir/screen.png"
done

# frame WID: the window with its frame, as ImageMagick's crop geometry WxH+X+Y.
frame() {
    local info x y w h left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}
convert "$dir/screen.png" -crop "$(frame "$window")" +repage "$dir/window.png"
convert "$dir/screen.png" -crop "$(frame "$sheet")" +repage "$dir/sheet.png"
# Side by side, tops aligned, 20 pixels of background around and between them.
convert -background '#e8e8e8' "$dir/window.png" "$dir/sheet.png" -gravity west -splice 20x0 \
    -gravity north +append -gravity east -splice 20x0 -gravity north -splice 0x20 \
    -gravity south -splice 0x20 +repage "$out"
kill "$TAMBERLO_PID"
wait "$TAMBERLO_PID" 2>/dev/null || true
echo "Wrote ${out#"$TAMBERLO_ROOT"/}"
