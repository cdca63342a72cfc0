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

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

skip_unless_installed Xvfb xdotool dbus-run-session
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "at-spi2-core is not installed (no at-spi-bus-launcher)"
# The system's Python, where Debian installs python3-pyatspi, even when another
# python3 comes first on PATH.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || skip "python3-pyatspi is not installed"

# Everything below runs on a session bus of its own, which ends with this script. The
# accessibility bus that it starts puts its socket into its runtime folder, otherwise the
# user's own (~/.cache/at-spi/bus for root), where a test running beside this one would
# take it over: a private folder, removed at the end.
if [ -z "${TAMBERLO_ATSPI_BUS:-}" ]; then
    runtime=$(mktemp -d)
    rc=0
    TAMBERLO_ATSPI_BUS=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@" || rc=$?
    rm -rf "$runtime"
    exit "$rc"
fi

xvfb_start
# Qt exposes its tree only while a screen reader asks for it, unless told to always.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# check FREQ DUTY RT CT: waits until the four fields read these texts, for as long as the
# other screen tests wait.
check() {
    ATSPI_TIMEOUT=$SCREEN_TIMEOUT "$python" "$here/atspi_tree.py" "$TAMBERLO_PID" "$@" \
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
