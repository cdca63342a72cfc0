#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tamberlo against Qt 6 in build/run and starts it.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
configure_and_build run

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
Tamberlo is built, but there is no display to show its window on.
Run this command from a desktop session, or over SSH with X forwarding (ssh -X),
or start a virtual X server and point DISPLAY at it (apt-get as root):
  apt-get install -y xvfb
  Xvfb :1 &
  DISPLAY=:1 bash scripts/run.sh
MSG
    exit 1
fi

exec "$(build_dir run)/src/tamberlo" "$@"
