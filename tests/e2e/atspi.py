# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen tests' readers of the AT-SPI tree share: finding a window of the program
by its title, walking its tree, and reading it again and again until it holds what a reader
checks or time is up. The tests run the readers with atspi_reads (scripts/common.sh) on the
private bus of atspi_start.
"""

import os
import sys
import time

import pyatspi


class Mismatch(Exception):
    """Where the tree differs from what a reader checks."""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def walk(acc):
    """The accessible and everything below it, parents first."""
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_window(pid, title):
    """The window with this title of the application with this process id, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                return window
    return None


def read_until(pid, title, check):
    """Calls check(window) on the window titled title of process pid until it returns without
    a Mismatch, then prints what it returned; exits 1 with the last problem when it has not
    after ATSPI_TIMEOUT seconds (60 unless the environment says otherwise).

    The bridge registers a window a moment after it appears, and typed keys take a moment to
    arrive: the tree is read again until everything holds or time is up.
    """
    problem = "no window titled %r of process %d on the accessibility bus" % (title, pid)
    deadline = time.monotonic() + float(os.environ.get("ATSPI_TIMEOUT", "60"))
    while time.monotonic() < deadline:
        window = find_window(pid, title)
        if window is not None:
            try:
                print(check(window))
                return
            except Mismatch as mismatch:
                problem = str(mismatch)
            except Exception as error:  # the tree changed under the reader
                problem = "reading the tree: %s" % error
        time.sleep(0.2)
    fail(problem)
