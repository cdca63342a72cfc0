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
    export WINEDEBUG=-all
    # No .NET or HTML engine: nothing here uses them, and Wine would offer to download them.
    # No menu builder: shortcuts that a program makes stay in the prefix, rather than
    # becoming desktop entries in the user's own menu.
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
    WINE_HOST_TMPDIR=${TMPDIR:-/tmp}
    trap 'wine_stop; xvfb_stop' EXIT
    # On a busy machine, setting a prefix up now and then fails ("could not load
    # kernel32.dll"). Such a prefix is unusable: it is thrown away and a new one made, three
    # times at most, and each failure's log goes to stderr.
    local attempt
    for attempt in 1 2 3; do
        wine_new_prefix && return 0
        echo "wine.sh: setting up a Wine prefix failed (attempt $attempt of 3):" >&2
        cat "$WINE_DIR/wineboot.log" >&2 || true
        wine_stop
    done
    fail "wineboot -i failed three times"
}

# wine_new_prefix: makes a fresh prefix, WINEPREFIX, with the caret's blinking off. It lives
# in a folder of its own, WINE_DIR, which also holds Wine's temporary files (TMPDIR): among
# them the folder through which programs find the prefix's wineserver, so that no server of
# another prefix, one still running or one whose folder was left behind, is ever found.
wine_new_prefix() {
    WINE_DIR=$(mktemp -d -p "$WINE_HOST_TMPDIR")
    mkdir "$WINE_DIR/tmp"
    export TMPDIR=$WINE_DIR/tmp
    export WINEPREFIX=$WINE_DIR/prefix
    local log=$WINE_DIR/wineboot.log
    # Creating the prefix is slow (about half a minute), so a run makes one and reuses it.
    # Wine's errors go to the log, in case it fails.
    WINEDEBUG=err+all "$WINE" wineboot -i >"$log" 2>&1 || return 1
    "$WINESERVER" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot -i wrote no system.reg" >>"$log"; return 1; }
    # The text cursor does not blink (-1, as Windows stores "no blinking"), so that a window
    # at rest shows the same pixels in every screenshot. Only once the new prefix is
    # complete: until then Wine may still write its defaults over the setting.
    local key='HKCU\Control Panel\Desktop'
    "$WINE" reg add "$key" /v CursorBlinkRate /t REG_SZ /d -1 /f >>"$log" 2>&1 || return 1
    "$WINESERVER" -w
    local value
    value=$("$WINE" reg query "$key" /v CursorBlinkRate 2>&1) || {
        echo "$value" >>"$log"
        return 1
    }
    grep -qE 'CursorBlinkRate[[:space:]]+REG_SZ[[:space:]]+-1' <<<"$value" || {
        echo "the caret's blinking is not off: $value" >>"$log"
        return 1
    }
}

wine_stop() {
    if [ -n "${WINE_DIR:-}" ] && [ -d "$WINE_DIR" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        # Until the server has gone, it may still write into the prefix.
        "$WINESERVER" -w 2>/dev/null || true
        rm -rf "$WINE_DIR"
    fi
    [ -z "${WINE_HOST_TMPDIR:-}" ] || export TMPDIR=$WINE_HOST_TMPDIR
    return 0
}
