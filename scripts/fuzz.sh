#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets in tests/fuzz with clang and runs each, starting from a copy
# of its committed corpus, so that a run never writes into the repository.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 60); TARGET is quantities, engine or request (default all).
# A crash or a failed property fails the target: its report and the input are printed, and
# the input is kept in build/fuzz/findings/. Ends with the line "fuzz: N passed, N failed".
# The mutations start from a fixed seed, so that two runs of the same length explore much the
# same inputs; TAMBERLO_FUZZ_SEED=N picks another (0: libFuzzer's own, from the clock).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(quantities engine request)

ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

# The CMake preset "fuzz" (CMakePresets.json): clang, the sanitizers, the fuzz targets.
build=$(build_dir fuzz)
findings="$build/findings"
(cd "$TAMBERLO_ROOT" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_target NAME: one run; prints its executions and coverage, or what failed and why.
run_target() {
    local name=$1 dir="$work/$1" rc=0 options=()
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp -R "$TAMBERLO_ROOT/tests/fuzz/corpus/$name/." "$dir/corpus/"
    [ -f "$TAMBERLO_ROOT/tests/fuzz/$name.dict" ] \
        && options+=("-dict=$TAMBERLO_ROOT/tests/fuzz/$name.dict")
    # A hang counts as a failure; the first finding ends the run.
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -seed="${TAMBERLO_FUZZ_SEED:-1}" \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "${options[@]}" corpus) \
        >"$dir/log" 2>&1 || rc=$?
    local done_line executions
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/log" | tail -n1 || true)
    executions=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)$/\1/p' "$dir/log")
    if [ "$rc" -eq 0 ] && [ -n "$done_line" ]; then
        echo "fuzz_$name: passed, ${executions:-?} executions in $seconds s," \
            "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$done_line")"
        return 0
    fi
    echo "fuzz_$name: FAILED (exit status $rc)"
    # The sanitizer's or the property's report, the input as bytes, and where it is kept.
    grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED|RELOAD)' "$dir/log" | tail -n 60
    local artifact
    for artifact in "$dir"/artifacts/*; do
        [ -e "$artifact" ] || continue
        mkdir -p "$findings"
        cp "$artifact" "$findings/$name-$(basename "$artifact")"
        echo "input kept as $findings/$name-$(basename "$artifact"); replay it with:"
        echo "  $build/tests/fuzz/fuzz_$name $findings/$name-$(basename "$artifact")"
    done
    return 1
}

fuzz_passed=0
fuzz_failed=0
for name in "${targets[@]}"; do
    if run_target "$name"; then
        fuzz_passed=$((fuzz_passed + 1))
    else
        fuzz_failed=$((fuzz_failed + 1))
    fi
done
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
[ "$fuzz_failed" -eq 0 ]
