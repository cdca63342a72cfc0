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
    # No menu builder: shortcuts that a program makes stay in the prefix, rather than
    # becoming desktop entries in the user's own menu.
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
    trap 'wine_stop; xvfb_stop' EXIT
    # Creating the prefix is slow (about half a minute), so a run makes one and reuses it.
    "$WINE" wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 \
        || { cat "$WINEPREFIX/wineboot.log" >&2; fail "wineboot -i failed"; }
    "$WINESERVER" -w
    # The text cursor does not blink (-1, as Windows stores "no blinking"), so that a window
    # at rest shows the same pixels in every screenshot. Only once the new prefix is
    # complete: until then Wine may still write its defaults over the setting.
    local key='HKCU\Control Panel\Desktop'
    "$WINE" reg add "$key" /v CursorBlinkRate /t REG_SZ /d -1 /f >>"$WINEPREFIX/wineboot.log" 2>&1 \
        || fail "could not turn the caret's blinking off"
    "$WINESERVER" -w
    "$WINE" reg query "$key" /v CursorBlinkRate 2>/dev/null | grep -qE 'CursorBlinkRate[[:space:]]+REG_SZ[[:space:]]+-1' \
        || fail "the caret's blinking is not off: $("$WINE" reg query "$key" /v CursorBlinkRate 2>&1)"
}

wine_stop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    return 0
}
