#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wine.sh's prefix set-up, against a stand-in for Wine that fails to set a prefix up a given
# number of times: a failed prefix is thrown away and a new one made, three times at most;
# the prefix in use has the caret's blinking off; nothing is left behind, and a prefix and
# its server folder live in one folder of their own.
# Usage: wine_prefix.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: `wine64 wineboot -i` fails while FAKE_WINE_FAILS is above the number of
# attempts so far (as Wine does on a busy machine, in the same words), otherwise makes the
# prefix; `reg add` and `reg query` keep the one value in a file. Every prefix and TMPDIR
# it was given are written down.
mkdir "$work/bin"
cat >"$work/bin/wine64" <<'EOF'
#!/usr/bin/env bash
set -eu
case "$1 ${2:-}" in
"wineboot -i")
    echo "$WINEPREFIX $TMPDIR" >>"$FAKE_WINE_STATE/prefixes"
    n=$(($(cat "$FAKE_WINE_STATE/attempts" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$FAKE_WINE_STATE/attempts"
    mkdir -p "$WINEPREFIX" "$TMPDIR/wine-fake/server-0-0"
    if [ "$n" -le "$FAKE_WINE_FAILS" ]; then
        echo "wine: could not load kernel32.dll, status c0000135" >&2
        exit 1
    fi
    touch "$WINEPREFIX/system.reg"
    ;;
"reg add") echo "${9}" >"$WINEPREFIX/blink" ;;
"reg query") printf '    CursorBlinkRate    REG_SZ    %s\n' "$(cat "$WINEPREFIX/blink")" ;;
*) exit 1 ;;
esac
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine64" "$work/bin/wineserver"

# run_case NAME FAILS EXPECTED_RC EXPECTED_ATTEMPTS
run_case() {
    local name=$1 fails=$2 want_rc=$3 want_attempts=$4 state=$work/$1 rc=0
    mkdir -p "$state/tmp"
    # wine_start in a process of its own, as a test script would run it; in use, the prefix
    # shows its caret setting and where it lives.
    PATH="$work/bin:$PATH" TMPDIR="$state/tmp" FAKE_WINE_STATE=$state FAKE_WINE_FAILS=$fails \
        bash -c 'set -euo pipefail
            source "$1/../../scripts/common.sh"
            source "$1/wine.sh"
            wine_start
            echo "in use: $WINEPREFIX $TMPDIR"
            "$WINE" reg query "HKCU\\Control Panel\\Desktop" /v CursorBlinkRate' _ "$here" \
        >"$state/out" 2>"$state/err" || rc=$?
    [ "$rc" -eq "$want_rc" ] || fail "$name: exit code $rc, not $want_rc; $(cat "$state/err")"
    local attempts
    attempts=$(cat "$state/attempts")
    [ "$attempts" -eq "$want_attempts" ] || fail "$name: $attempts attempts, not $want_attempts"
    # Each attempt had a fresh prefix, with Wine's temporary files beside it.
    local prefix tmp
    while read -r prefix tmp; do
        [ "$(dirname "$prefix")" = "$(dirname "$tmp")" ] || fail "$name: $prefix, its TMPDIR $tmp elsewhere"
        [ "$(dirname "$(dirname "$prefix")")" = "$state/tmp" ] || fail "$name: $prefix is not in TMPDIR"
    done <"$state/prefixes"
    [ "$(cut -d' ' -f1 "$state/prefixes" | sort -u | wc -l)" -eq "$attempts" ] \
        || fail "$name: a prefix was used twice: $(cat "$state/prefixes")"
    # Everything made in the user's TMPDIR has gone again, the one in use as well.
    [ -z "$(ls -A "$state/tmp")" ] || fail "$name: left behind: $(ls -A "$state/tmp")"
    if [ "$want_rc" -eq 0 ]; then
        grep -qE 'CursorBlinkRate +REG_SZ +-1$' "$state/out" \
            || fail "$name: the caret still blinks: $(cat "$state/out")"
        # The prefix in use is the last one made.
        [ "$(sed -n 's/^in use: //p' "$state/out")" = "$(tail -n1 "$state/prefixes")" ] \
            || fail "$name: not the last prefix in use: $(cat "$state/out")"
    else
        grep -q 'FAIL: wineboot -i failed three times' "$state/err" || fail "$name: said $(cat "$state/err")"
    fi
    # Each failure is told, with Wine's own words.
    [ "$(grep -c 'could not load kernel32.dll' "$state/err" || true)" -eq "$fails" ] \
        || fail "$name: the failures' logs are missing: $(cat "$state/err")"
    echo "ok: $name"
}

run_case first-prefix-works 0 0 1
run_case two-fail-third-works 2 0 3
run_case three-fail 3 1 3
