#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tamberlo against Qt 6 with its benchmark programs in build/bench and runs them, each
# beside its floor.
# Usage: scripts/bench.sh [--smoke]   (--smoke: short counts, to check that they run)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

smoke=false
[ "${1:-}" = --smoke ] && smoke=true

ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${X11_PACKAGES[@]}"
configure_and_build bench >/dev/null
bench="$(build_dir bench)/bench"

if $smoke; then
    timing_args=(--benchmark_min_time=0.01)
    keys=200
    runs=2
    sheet_keys=20
else
    timing_args=()
    keys=20000
    runs=30
    sheet_keys=400
fi

xvfb_start

echo "=== 1. The computation"
"$bench/bench_timing" --benchmark_color=false "${timing_args[@]}"

echo
echo "=== 2. The best standard pair"
"$bench/bench_standardparts" --benchmark_color=false "${timing_args[@]}"

echo
echo "=== 3. Keystroke to result"
QT_QPA_PLATFORM=offscreen "$bench/bench_keystroke" "$keys"

echo
echo "=== 4. Start-up"
"$bench/bench_startup" "$bench/startup_probe" "$runs" offscreen xcb

echo
echo "=== 5. Keystroke to the design sheet"
QT_QPA_PLATFORM=offscreen "$bench/bench_sheet" "$sheet_keys"

if [ -x "$bench/bench_chart" ]; then
    echo
    echo "=== 6. Drawing one chart"
    QT_QPA_PLATFORM=offscreen "$bench/bench_chart" --benchmark_color=false "${timing_args[@]}"
fi
