#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tamberlo against Qt 6, against Qt 5 and with the
# sanitizers, and runs every test in each build.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${QT5_PACKAGES[@]}" "${X11_PACKAGES[@]}" \
    "${PACKAGING_PACKAGES[@]}"

# Qt 6, Qt 5, and Qt 6 again with AddressSanitizer, LeakSanitizer and UBSan.
status=0
for config in qt6 qt5 qt6-sanitize; do
    dir="$TAMBERLO_ROOT/build/$config"
    opts=(-DBUILD_TESTING=ON)
    case "$config" in
    qt5) opts+=(-DTAMBERLO_USE_QT5=ON) ;;
    qt6-sanitize) opts+=(-DTAMBERLO_SANITIZE=ON) ;;
    esac
    echo "=== $config: build"
    configure_and_build "$dir" "${opts[@]}"
    echo "=== $config: tests"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 || status=1
done
exit "$status"
