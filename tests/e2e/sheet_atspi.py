#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads Tamberlo's design sheet over AT-SPI, as a screen reader does, and checks it.

Usage: sheet_atspi.py PID [--subject TEXT] [--figure NAME=VALUE]... [--row N=CELL|CELL...]
                          [--reason PREFIX]

PID is the running program's process. The sheet is the window titled "Design — Tamberlo".
Always checked: every control of the sheet is named and described, and, where the sheet
shows its pairs, every cell of the table reads as text under its column's name. Then:
--subject, the heading the sheet shows; --figure, a figure's value beside its name;
--row, the cells of a row of pairs (0 the best), separated by '|'; --reason, that the
sheet says why it shows no figure, and shows none. Reads again until all holds or time
is up; exits 0 when it holds, 1 with a message otherwise.
"""

import argparse

import pyatspi

from atspi import Mismatch, read_until, walk

SHEET_TITLE = "Design \u2014 Tamberlo"
COLUMNS = ["RT", "CT", "Frequency", "Frequency error", "Duty cycle", "Duty error", "Stall margin"]
# What a user works with; their inner parts speak through them.
CONTROL_ROLES = {"combo box", "spin button", "text", "check box", "push button", "table"}


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def shown_labels(sheet):
    """The sheet's labels on screen, in the order of the widgets that hold them."""
    return [acc for acc in walk(sheet) if acc.getRoleName() == "label" and showing(acc)]


def check_controls(sheet):
    for acc in walk(sheet):
        role = acc.getRoleName()
        if role not in CONTROL_ROLES or not showing(acc):
            continue
        parent = acc.parent
        if parent is not None and parent.getRoleName() in {"spin button", "combo box"}:
            continue
        if not acc.name:
            raise Mismatch("a %s has no name" % role)
        if not acc.description:
            raise Mismatch("the %s %r has no description" % (role, acc.name))


def pairs_table(sheet):
    for acc in walk(sheet):
        if acc.getRoleName() == "table" and acc.name == "Standard pairs":
            return acc
    return None


def read_table(table):
    """Every cell's text, row by row, after checking the columns' names."""
    cells = table.queryTable()
    if cells.nColumns != len(COLUMNS):
        raise Mismatch("the pairs table has %d columns" % cells.nColumns)
    for c, name in enumerate(COLUMNS):
        header = cells.getColumnHeader(c)
        heard = header.name if header is not None else cells.getColumnDescription(c)
        if heard != name:
            raise Mismatch("column %d is named %r, not %r" % (c, heard, name))
    rows = []
    for r in range(cells.nRows):
        row = []
        for c in range(cells.nColumns):
            cell = cells.getAccessibleAt(r, c)
            text = cell.name if cell is not None else ""
            if not text:
                raise Mismatch("the cell at row %d, column %r reads nothing" % (r, COLUMNS[c]))
            row.append(text)
        rows.append(row)
    return rows


def check(sheet, options):
    check_controls(sheet)
    labels = [acc.name for acc in shown_labels(sheet)]
    if options.subject is not None and options.subject not in labels:
        raise Mismatch("no heading %r among %r" % (options.subject, labels[:3]))
    for figure in options.figure:
        name, value = figure.split("=", 1)
        if name not in labels:
            raise Mismatch("no figure named %r" % name)
        beside = labels[labels.index(name) + 1]
        if beside != value:
            raise Mismatch("%s reads %r, not %r" % (name, beside, value))
    table = pairs_table(sheet)
    rows = read_table(table) if table is not None and showing(table) else []
    for expected in options.row:
        index, cells = expected.split("=", 1)
        want = cells.split("|")
        if int(index) >= len(rows) or rows[int(index)] != want:
            got = rows[int(index)] if int(index) < len(rows) else None
            raise Mismatch("row %s reads %r, not %r" % (index, got, want))
    if options.reason is not None:
        if not any(label.startswith(options.reason) for label in labels):
            raise Mismatch("the sheet does not say %r" % options.reason)
        if rows or any("\u03a9" in label for label in labels):
            raise Mismatch("the sheet shows figures where it should show none")
    return "ok: the sheet reads %d pairs of 7 cells, every control named and described" % len(rows)


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[2])
    parser.add_argument("pid", type=int)
    parser.add_argument("--subject")
    parser.add_argument("--figure", action="append", default=[])
    parser.add_argument("--row", action="append", default=[])
    parser.add_argument("--reason")
    options = parser.parse_args()
    read_until(options.pid, SHEET_TITLE, lambda sheet: check(sheet, options))


if __name__ == "__main__":
    main()
