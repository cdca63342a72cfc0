# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests and scripts that need a real X server: starts a private Xvfb on a
# display it picks itself and stops it on exit, finds Tamberlo's window, and checks how
# a program ends.

xvfb_start() {
    local dir
    dir=$(mktemp -d)
    XVFB_DIR=$dir
    # Qt wants a private runtime folder; give it one rather than a warning.
    mkdir -m 0700 "$dir/runtime"
    export XDG_RUNTIME_DIR="$dir/runtime"
    # Programs started in this session are to use it, not the offscreen platform.
    unset QT_QPA_PLATFORM
    # -displayfd lets the server choose a free display number and report it.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
    XVFB_PID=$!
    trap xvfb_stop EXIT
    local i
    for i in $(seq 100); do
        if [ -s "$dir/display" ]; then
            export DISPLAY=":$(head -n1 "$dir/display")"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    return 1
}

xvfb_stop() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    [ -n "${XVFB_DIR:-}" ] && rm -rf "$XVFB_DIR"
    return 0
}

# start_tamberlo PROGRAM [ARGS...]: starts it in the background and waits up to 20 s for
# its visible window titled exactly "Tamberlo"; sets TAMBERLO_PID and TAMBERLO_WID.
start_tamberlo() {
    "$@" &
    TAMBERLO_PID=$!
    TAMBERLO_WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tamberlo$' | head -n1) || true
    [ -n "$TAMBERLO_WID" ] || fail "no window titled Tamberlo appeared for $1"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_exit_zero PID WHAT: waits up to 10 s for the program to end after WHAT and
# checks that its exit code is 0.
expect_exit_zero() {
    local pid=$1 how=$2 i rc
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "still running 10 s after $how"
    fi
    rc=0
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc after $how"
    echo "ok: exit code 0 after $how"
}
