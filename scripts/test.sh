#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tamberlo against Qt 6 and against Qt 5, and runs
# every test against both.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${QT5_PACKAGES[@]}" "${X11_PACKAGES[@]}" \
    "${PACKAGING_PACKAGES[@]}"

status=0
for qt in qt6 qt5; do
    dir="$TAMBERLO_ROOT/build/$qt"
    opts=(-DBUILD_TESTING=ON)
    [ "$qt" = qt5 ] && opts+=(-DTAMBERLO_USE_QT5=ON)
    echo "=== Qt ${qt#qt}: build"
    configure_and_build "$dir" "${opts[@]}"
    echo "=== Qt ${qt#qt}: tests"
    ctest --test-dir "$dir" --output-on-failure --timeout 300 || status=1
done
exit "$status"
