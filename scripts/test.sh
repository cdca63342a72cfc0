#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tamberlo against Qt 6, against Qt 5 and with the
# sanitizers, runs every test in each build, and smoke-runs the benchmarks.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${QT5_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" \
    "${X11_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
ensure_locale "$TEST_LOCALE"

status=0

# The benchmarks are no tests; a short run only shows that they still build and run.
echo "=== benchmarks: smoke run"
bash "$TAMBERLO_ROOT/scripts/bench.sh" --smoke || status=1

# Qt 6, Qt 5, and Qt 6 again with AddressSanitizer, LeakSanitizer and UBSan.
passed=0
failed=0
skipped=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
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
    rc=0
    ctest --test-dir "$dir" --output-on-failure --timeout 600 --no-tests=error 2>&1 | tee "$log" \
        || rc=$?
    [ "$rc" -eq 0 ] || status=1
    # "100% tests passed, 0 tests failed out of 8"
    summary=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n1 || true)
    if [ -z "$summary" ]; then
        failed=$((failed + 1))
        continue
    fi
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of.*/\1/' <<<"$summary")
    skips=$(grep -cE '\(Skipped\)' "$log" || true)
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
done

# Here every tool is installed, so a skipped test means something is missing.
[ "$skipped" -eq 0 ] || status=1
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit "$status"
