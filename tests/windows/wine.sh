# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced after scripts/common.sh by what runs the Windows programs: a private, throwaway
# Wine prefix on the running X server, stopped and removed on exit.

# wine_start: sets WINE to Wine's loader and makes a fresh prefix ready for programs.
wine_start() {
    WINE=$(command -v wine64 || command -v wine || true)
    [ -n "$WINE" ] || WINE=/usr/lib/wine/wine64
    [ -x "$WINE" ] || fail "Wine is not installed (Debian package wine64)"
    WINESERVER=$(command -v wineserver || true)
    [ -n "$WINESERVER" ] || WINESERVER=$(dirname "$WINE")/wineserver
    WINEPREFIX=$(mktemp -d)
    export WINEPREFIX
    export WINEDEBUG=-all
    # No .NET or HTML engine: nothing here uses them, and Wine would offer to download them.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    trap 'wine_stop; xvfb_stop' EXIT
    # Creating the prefix is slow (about half a minute), so a run makes one and reuses it.
    "$WINE" wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 \
        || { cat "$WINEPREFIX/wineboot.log" >&2; fail "wineboot -i failed"; }
    "$WINESERVER" -w
}

wine_stop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    return 0
}
