#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads Tamberlo's window over AT-SPI, as a screen reader does, and checks it.

Usage: atspi_tree.py PID FREQ DUTY RT CT

PID is the running program's process; FREQ, DUTY, RT and CT are the texts that the four
fields are to show ("100kHz", "50%", "0.7KΩ", "12.66nF"). A result text without a digit is
the state with no number. Reads the tree again and again until it matches, and exits 0
then; exits 1 with a message when it still differs after ATSPI_TIMEOUT seconds (60 unless
the environment says otherwise).
"""

import re
import sys

import pyatspi

from atspi import Mismatch, fail, read_until, walk

# What a screen reader finds of each field, in the grid's order: role, name, the caption
# that labels it, description, read-only. On this platform Qt names a combo box by its
# current item, here the chip family that the program starts with, and labels it by its
# caption.
FIELDS = [
    ("spin button", "Switching frequency", "Freq", "switching frequency in kilohertz", False),
    ("spin button", "Maximum duty cycle", "Dmax", "maximum duty cycle in percent", False),
    ("text", "Timing resistor RT", "RT", "timing resistor in kilohms", True),
    ("text", "Timing capacitor CT", "CT", "timing capacitor in nanofarads", True),
    ("combo box", "3842/43", "chip", "controller family", False),
]


def caption_of(acc):
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def by_description(window):
    found = {}
    for acc in walk(window):
        if acc.description:
            found[acc.description] = acc
    return found


def check(window, shown):
    """Raises Mismatch where the tree differs; returns what it read otherwise, a line a field."""
    found = by_description(window)
    read = []
    for (role, name, caption, description, read_only), text in zip(FIELDS, shown + [None]):
        acc = found.get(description)
        if acc is None:
            raise Mismatch("no field described as %r" % description)
        what = "%r" % description
        if acc.getRoleName() != role:
            raise Mismatch("%s is a %r, not a %r" % (what, acc.getRoleName(), role))
        if acc.name != name:
            raise Mismatch("%s is named %r, not %r" % (what, acc.name, name))
        if caption_of(acc) != caption:
            raise Mismatch("%s is labelled by %r, not %r" % (what, caption_of(acc), caption))
        states = acc.getState()
        if states.contains(pyatspi.STATE_READ_ONLY) != read_only:
            raise Mismatch("%s %s read-only" % (what, "is not" if read_only else "is"))
        if read_only and states.contains(pyatspi.STATE_EDITABLE):
            raise Mismatch("%s is read-only but editable" % what)
        if text is None:
            continue
        actual = acc.queryText().getText(0, -1)
        if actual != text:
            raise Mismatch("%s reads %r where the window shows %r" % (what, actual, text))
        if read_only:
            # A result's text is all there is to read: no number kept beside it.
            try:
                value = acc.queryValue().currentValue
            except NotImplementedError:
                value = None
            if value is not None:
                raise Mismatch("%s offers the value %r beside its text %r" % (what, value, actual))
            if not re.search(r"\d", text) and re.search(r"\d", actual):
                raise Mismatch("%s reads a number where the window shows none" % what)
        read.append("ok: %s reads %r" % (what, actual))
    return "\n".join(read)


def main():
    if len(sys.argv) != 6:
        fail(__doc__.strip().splitlines()[2])
    pid = int(sys.argv[1])
    shown = sys.argv[2:]
    read_until(pid, "Tamberlo", lambda window: check(window, shown))


if __name__ == "__main__":
    main()
