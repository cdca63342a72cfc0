#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the 48x48 PNG and the Windows .ico from the SVG.
# Needs Debian's librsvg2-bin, imagemagick and icoutils.
set -euo pipefail
cd "$(dirname "$0")"

id=org.tamberlo.Tamberlo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert --width 48 --height 48 --output "$tmp/raw.png" "$id.svg"
# Always 8-bit RGBA and without time stamps, so that the files only change with the picture.
convert "$tmp/raw.png" -strip -define png:color-type=6 "PNG32:$id.png"
# One 48x48 image at 32 bits per pixel, stored as a bitmap as the Windows shell expects.
icotool --create --output tamberlo.ico "$id.png"
icotool --list tamberlo.ico
