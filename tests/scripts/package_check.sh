#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package check of the scripts, against a stand-in dpkg-query and id: a package on hold
# counts as installed, one removed or unknown as missing, and someone who is not root is told
# the command to run as root, without sudo, which a fresh Debian lacks.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
# dpkg-query -W -f='${Status}' PACKAGE, for the states dpkg knows.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
case "$3" in
installed) printf 'install ok installed' ;;
held) printf 'hold ok installed' ;;
removed) printf 'deinstall ok config-files' ;;
half) printf 'install ok half-configured' ;;
*) echo "dpkg-query: no packages found matching $3" >&2; exit 1 ;;
esac
STUB
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/dpkg-query" "$work/bin/id"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check PACKAGES... | EXPECTED_MISSING: runs the check as a user who is not root.
while IFS='|' read -r packages missing; do
    rc=0
    # shellcheck disable=SC2086
    PATH="$work/bin:$PATH" bash -c 'source "$1"; shift; ensure_packages "$@"' check \
        "$here/../../scripts/common.sh" $packages >"$work/out" 2>"$work/err" || rc=$?
    if [ -z "$missing" ]; then
        [ "$rc" -eq 0 ] || fail "'$packages': exit $rc: $(cat "$work/err")"
        [ ! -s "$work/err" ] || fail "'$packages': said $(cat "$work/err")"
    else
        [ "$rc" -eq 1 ] || fail "'$packages': exit $rc, not 1"
        grep -qx "These packages are missing: $missing" "$work/err" \
            || fail "'$packages': $(cat "$work/err")"
        grep -q 'as root' "$work/err" || fail "'$packages': the hint does not say as root"
        grep -qx "  apt-get update && apt-get install -y $missing" "$work/err" \
            || fail "'$packages': the hint is not the command to run: $(cat "$work/err")"
        if grep -q sudo "$work/err"; then fail "'$packages': the hint names sudo"; fi
    fi
    echo "ok: $packages"
done <<'TABLE'
installed|
held|
installed held|
removed|removed
half|half
unknown|unknown
installed removed held unknown|removed unknown
TABLE
