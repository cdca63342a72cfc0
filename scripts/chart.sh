#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/chart.png: the README's worked design (3842/43, 100 kHz, at most 50 %) with its
# best E96 pairs and their worst case over 1 % resistors, 5 % capacitors and the datasheets'
# 7.8 to 8.8 mA discharge current, drawn by tamberlo-calc --plot. Needs no display.
# Usage: scripts/chart.sh [TAMBERLO_CALC_BINARY]
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

calc=${1:-$(build_dir run)/src/tamberlo-calc}
[ -x "$calc" ] || { echo "No program at $calc: build it first (scripts/run.sh)" >&2; exit 1; }

design=(--chip 3842 --freq 100k --duty 50 --series E96 --top 3
    --rt-tolerance 1 --ct-tolerance 5 --discharge-current 7.8m:8.8m)
"$calc" "${design[@]}" --plot "$TAMBERLO_ROOT/docs/chart.png"
echo "Wrote docs/chart.png"
