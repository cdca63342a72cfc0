#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the shell scripts and the C++ layout, smoke-runs the
# benchmarks, cross-builds the Windows programs and release files, builds and tests the CMake
# presets qt6 (with the Windows programs, installer and zip under Wine), qt5 and qt6-sanitize
# with warnings as errors, makes and checks every release file (scripts/release.sh), and runs
# each fuzz target for a minute. Ends with one line: tests: N passed, N failed, N skipped.
#
# The first cross-build builds a static Qt, about half an hour on two cores, and caches it.
# TAMBERLO_SKIP_WINDOWS=1 leaves the Windows programs out of a quick local run: their build,
# their two tests and the release files then count as four skips, and the run still succeeds.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

skip_windows=0
[ "${TAMBERLO_SKIP_WINDOWS:-}" = 1 ] && skip_windows=1
packages=("${BUILD_PACKAGES[@]}" "${QT5_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${PLOT_PACKAGES[@]}"
    "${SPICE_PACKAGES[@]}" "${X11_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}" "${LINT_PACKAGES[@]}"
    "${FUZZ_PACKAGES[@]}")
[ "$skip_windows" -eq 1 ] || packages+=("${WINDOWS_PACKAGES[@]}")
ensure_packages "${packages[@]}"
ensure_locale "$TEST_LOCALE"

passed=0
failed=0
skipped=0
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# check NAME COMMAND...: runs one check that is no CTest test; it counts as one test.
check() {
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
        echo "--- $name: passed"
    else
        failed=$((failed + 1))
        echo "--- $name: FAILED"
    fi
}

# test_preset PRESET [CMAKE_ARGS...]: configures (with the extra cache entries), builds and
# runs the tests of a CMake preset; the counts come from CTest's JUnit report. A build that
# fails counts as one failed test.
test_preset() {
    local preset=$1 junit="$results/$1.xml"
    shift
    echo "=== $preset: build"
    if ! configure_and_build "$preset" "$@"; then
        failed=$((failed + 1))
        echo "--- $preset: build FAILED"
        return
    fi
    echo "=== $preset: tests"
    local rc=0
    (cd "$TAMBERLO_ROOT" && ctest --preset "$preset" --output-junit "$junit") || rc=$?
    local counts good bad skips
    if ! counts=$(junit_counts "$junit" 2>/dev/null); then
        failed=$((failed + 1))
        echo "--- $preset: CTest wrote no report"
        return
    fi
    read -r good bad skips <<<"$counts"
    # CTest failed, yet no test did: count its own failure.
    [ "$rc" -eq 0 ] || [ "$bad" -gt 0 ] || bad=1
    passed=$((passed + good))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
    echo "--- $preset: $good passed, $bad failed, $skips skipped"
}

# fuzz_targets SECONDS: builds the libFuzzer targets with clang and runs each for SECONDS from
# its corpus; each target counts as one test.
fuzz_targets() {
    local log="$results/fuzz.log"
    echo "=== fuzz: each target for $1 seconds"
    bash "$TAMBERLO_ROOT/scripts/fuzz.sh" "$1" 2>&1 | tee "$log" || true
    if [[ "$(tail -n1 "$log")" =~ ^fuzz:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
    else
        failed=$((failed + 1))
        echo "--- fuzz: no summary line"
    fi
}

# The Windows programs and release files, built where the qt6 preset's tests of them look.
windows_dir=$(build_dir windows)
mapfile -t windows_exes < <(windows_test_args)

windows_programs() {
    if [ "$skip_windows" -eq 1 ]; then
        skipped=$((skipped + 1))
        echo "--- windows: cross-build skipped: TAMBERLO_SKIP_WINDOWS=1"
        return
    fi
    check "windows: cross-build" bash "$TAMBERLO_ROOT/scripts/windows.sh" "$windows_dir"
}

# The release files need the Windows build as well as the qt6 one.
release_files() {
    if [ "$skip_windows" -eq 1 ]; then
        skipped=$((skipped + 1))
        echo "--- release: skipped: TAMBERLO_SKIP_WINDOWS=1"
        return
    fi
    check "release: every file and its checksum" bash "$TAMBERLO_ROOT/scripts/release.sh"
}

# The checks below run through `check`, which shellcheck cannot follow.
# shellcheck disable=SC2317
lint_shell() {
    local scripts=()
    mapfile -t scripts < <(cd "$TAMBERLO_ROOT" && find . -path ./build -prune -o -path ./.git -prune \
        -o -type f \( -name '*.sh' -o -name '*.bash' \) -print | sort)
    (cd "$TAMBERLO_ROOT" && shellcheck --external-sources --source-path=SCRIPTDIR .ci/run "${scripts[@]}")
}

# shellcheck disable=SC2317
lint_cxx() {
    local sources=()
    mapfile -t sources < <(cd "$TAMBERLO_ROOT" && find . -path ./build -prune -o -path ./.git -prune \
        -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
    (cd "$TAMBERLO_ROOT" && clang-format --dry-run -Werror "${sources[@]}")
}

# The stages, in order. A new stage is one more line here: `check NAME COMMAND...` for a
# check of its own, or `test_preset PRESET` for a CMake preset with its CTest tests.
check "shellcheck" lint_shell
check "clang-format" lint_cxx
# The benchmarks are no tests; a short run only shows that they still build and run.
check "benchmarks: smoke run" bash "$TAMBERLO_ROOT/scripts/bench.sh" --smoke
windows_programs
test_preset qt6 "${windows_exes[@]}"
release_files
test_preset qt5
test_preset qt6-sanitize
fuzz_targets 60

# Here every tool is installed, so a skipped test means something is missing; the only
# skips allowed are the Windows build, its two tests and the release files, and only under
# TAMBERLO_SKIP_WINDOWS=1.
status=0
[ "$failed" -eq 0 ] && [ "$skipped" -le $((4 * skip_windows)) ] || status=1
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit "$status"
