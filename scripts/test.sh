#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tamberlo against Qt 6, against Qt 5 and with the
# sanitizers, and runs every test in each build.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${QT5_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" \
    "${X11_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"

# Qt 6, Qt 5, and Qt 6 again with AddressSanitizer, LeakSanitizer and UBSan.
status=0
for config in qt6 qt5 qt6-sanitize; do
    dir="$TAMBERLO_ROOT/build/$config"
    opts=(-DBUILD_TESTING=ON)
    case "$config" in
    qt5) opts+=(-DTAMBERLO_USE_QT5=ON) ;;
    qt6-sanitize) opts+=(-DTAMBERLO_SANITIZE=ON -DTAMBERLO_BUILD_BENCHMARKS=OFF) ;;
    esac
    echo "=== $config: build"
    configure_and_build "$dir" "${opts[@]}"
    echo "=== $config: tests"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 || status=1
done
# The benchmarks are no tests; a short run only shows that they still build and run.
echo "=== benchmarks: smoke run"
bash "$TAMBERLO_ROOT/scripts/bench.sh" --smoke || status=1
exit "$status"
