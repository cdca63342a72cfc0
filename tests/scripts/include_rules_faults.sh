#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# include_rules.sh against faults planted one at a time in a copy of src/: each broken rule is
# named with its file and line and fails the check, and each include the layers allow passes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tree as it is passes, or no planted fault below proves anything.
bash "$here/include_rules.sh" "$root" >"$work/out" || fail "the tree itself: $(cat "$work/out")"

# A copy of src/, in which each case below changes one file and puts it back.
mkdir "$work/tree"
cp -R "$root/src" "$work/tree/src"

# FILE (under src/) | LINE PLANTED AT ITS END | WHAT THE CHECK SAYS, or nothing where it passes
while IFS='|' read -r file line expected; do
    [ -f "$root/src/$file" ] || fail "no src/$file to plant '$line' in"
    cp "$root/src/$file" "$work/tree/src/$file"
    echo "$line" >>"$work/tree/src/$file"
    number=$(wc -l <"$work/tree/src/$file")
    rc=0
    bash "$here/include_rules.sh" "$work/tree" >"$work/out" 2>"$work/err" || rc=$?
    if [ -z "$expected" ]; then
        [ "$rc" -eq 0 ] || fail "'$line' in src/$file: exit $rc: $(cat "$work/out")"
    else
        [ "$rc" -eq 1 ] || fail "'$line' in src/$file: exit $rc, not 1"
        grep -qF "src/$file:$number: $expected" "$work/out" ||
            fail "'$line' in src/$file: said $(cat "$work/out"), not src/$file:$number: $expected"
        [ "$(wc -l <"$work/out")" -eq 1 ] || fail "'$line' in src/$file: said more: $(cat "$work/out")"
    fi
    cp "$root/src/$file" "$work/tree/src/$file"
done <<'CASES'
core/timing.cpp|#include <QString>|core includes QString, which is not of the C++ standard library
core/timing.h|#include <QtCore/qglobal.h>|core includes QtCore/qglobal.h, which is not
core/timing.cpp|#include <unistd.h>|core includes unistd.h, which is not
core/quantity.cpp|#  include <windows.h>|core includes windows.h, which is not
core/design.cpp|#include "io/filewriter.h"|core includes io/filewriter.h, of io
core/design.cpp|#include "../plot/chart.h"|core includes ../plot/chart.h, of plot
core/design.cpp|#include "gui/nothere.h"|core includes gui/nothere.h, of gui
core/design.cpp|#include FILE_MACRO|an include that this check cannot read
core/timing.cpp|#include <cmath>|
core/timing.cpp|#include <math.h>|
core/timing.cpp|#include "core/family.h"|
core/timing.cpp|#include "family.h"|
io/filewriter.cpp|#include "plot/chart.h"|io includes plot/chart.h, of plot
io/siblingpath.cpp|#include "cli/calc.h"|io includes cli/calc.h, of cli
io/filewriter.h|#include "../gui/dialog.h"|io includes ../gui/dialog.h, of gui
io/filewriter.cpp|#include <unistd.h>|
io/filewriter.cpp|#include <QString>|
io/filewriter.cpp|#include "core/quantity.h"|
words/findings.cpp|#include <QString>|words includes QString, which is not of the C++ standard library
words/findings.cpp|#include "io/filewriter.h"|words includes io/filewriter.h, of io
words/figures.h|#include "../cli/calc.h"|words includes ../cli/calc.h, of cli
words/findings.cpp|#include "core/design.h"|
words/findings.cpp|#include "figures.h"|
words/findings.cpp|#include <string>|
plot/chart.cpp|#include "cli/calc.h"|plot includes cli/calc.h, of cli
plot/labels.h|#include "gui/dialog.h"|plot includes gui/dialog.h, of gui
plot/chart.cpp|#include "io/filewriter.h"|
plot/chart.cpp|#include <QPainter>|
CASES

# A header named like a standard one, in any folder and in any case.
for name in core/limits.h plot/Math.h cli/stdint.h; do
    printf '// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n' >"$work/tree/src/$name"
    rc=0
    bash "$here/include_rules.sh" "$work/tree" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 1 ] || fail "src/$name: exit $rc, not 1"
    grep -qF "src/$name: named like the standard header" "$work/out" ||
        fail "src/$name: said $(cat "$work/out")"
    rm "$work/tree/src/$name"
done
echo "every planted fault found"
