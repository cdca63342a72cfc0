#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the screen tests ROUNDS times while a CPU hog keeps every core busy, to show that they
# pass on a machine busy with other work. The screen tests are the CTest tests labelled
# "screen" in the qt6 build (the window under Xvfb, over AT-SPI, and the Windows programs
# under Wine), so a test given that label later is run too. It first cross-builds the Windows
# programs (scripts/windows.sh) and builds the qt6 preset told where they are.
#
# Ends with one line, stress: N passed, N failed, counting each test once a round. A test
# that skips counts as failed: it proved nothing. The log and the screenshots of a round with
# a failure stay in build/stress. A Wine prefix set up again after a failed set-up
# (tests/windows/wine.sh) fails no test; the line before the last counts them.
#
# Usage: scripts/stress.sh [ROUNDS]   (default 10)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

rounds=${1:-10}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/stress.sh [ROUNDS]" >&2
    exit 2
fi
# The hog of one round ends by itself after this long, should the script be killed outright.
hog_seconds=3600

ensure_packages "${BUILD_PACKAGES[@]}" "${X11_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
bash "$TAMBERLO_ROOT/scripts/windows.sh" "$(build_dir windows)"
mapfile -t windows_args < <(windows_test_args)
configure_and_build qt6 "${windows_args[@]}"

logs=$(build_dir stress)
rm -rf "$logs"
mkdir -p "$logs"

hog_pids=()
ctest_pid=
# Stops what this script started, on any way out: the end, an error, Ctrl-C or kill.
stop_all() {
    # CTest runs in a process group of its own: the test it runs, with its X server and Wine,
    # goes with it.
    [ -z "$ctest_pid" ] || kill -TERM -- "-$ctest_pid" 2>/dev/null || true
    stop_hog
}
stop_hog() {
    local pid
    for pid in "${hog_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    hog_pids=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# start_hog: one busy loop a core, each ended by timeout after hog_seconds at the latest.
start_hog() {
    local _
    for _ in $(seq "$(nproc)"); do
        timeout "$hog_seconds" sh -c 'while :; do :; done' &
        hog_pids+=($!)
    done
}

# failed_tests FILE: the names of the tests in the JUnit report that did not pass.
failed_tests() {
    sed -nE '/<testcase /{/status="run"/!s/.*<testcase name="([^"]*)".*/\1/p}' "$1" | paste -sd' '
}

passed=0
failed=0
wine_again=0
started=$SECONDS
for round in $(seq "$rounds"); do
    report=$logs/round-$round.xml
    log=$logs/round-$round.log
    shots=$logs/round-$round
    mkdir -p "$shots"
    round_started=$SECONDS
    start_hog
    # In the background, so that a signal reaches the traps at once rather than after CTest.
    # The report keeps each test's whole output, that of a passed test too.
    (cd "$TAMBERLO_ROOT" && E2E_KEEP=$shots exec setsid ctest --preset qt6 -L screen \
        --test-output-size-passed 1000000 --output-junit "$report") >"$log" 2>&1 &
    ctest_pid=$!
    rc=0
    wait "$ctest_pid" || rc=$?
    ctest_pid=
    stop_hog
    if counts=$(junit_counts "$report" 2>/dev/null); then
        read -r good bad skips <<<"$counts"
    else
        good=0 bad=1 skips=0
    fi
    # CTest failed, yet no test did: count its own failure.
    [ "$rc" -eq 0 ] || [ "$bad" -gt 0 ] || [ "$skips" -gt 0 ] || bad=1
    bad=$((bad + skips))
    passed=$((passed + good))
    failed=$((failed + bad))
    # A Wine prefix whose set-up failed and was made again (tests/windows/wine.sh) is no
    # failure, but it is told.
    again=$(grep -c 'setting up a Wine prefix failed' "$report" 2>/dev/null) || again=0
    wine_again=$((wine_again + again))
    t=$((SECONDS - round_started))
    line="stress: round $round of $rounds: $good passed, $bad failed ($((t / 60)) min $((t % 60)) s)"
    [ "$again" -eq 0 ] || line+=", Wine prefixes set up again: $again"
    if [ "$bad" -gt 0 ]; then
        echo "$line; not passed: $(failed_tests "$report" 2>/dev/null || true); see $log"
    else
        echo "$line"
        rm -rf "$log" "$report" "$shots"
    fi
done

t=$((SECONDS - started))
echo "stress: $rounds rounds in $((t / 60)) min $((t % 60)) s, with $(nproc) busy loops beside them"
echo "stress: Wine prefixes set up again after a failed set-up: $wine_again"
echo "stress: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
