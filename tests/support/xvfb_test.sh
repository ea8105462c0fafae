# Sourced by the shell tests that open a real window: need_xvfb skips (exit 77) when
# xvfb-run is missing; fail, need_tools, program_in_tree (lay_out_tree from scratch_tree.sh);
# write_capture_script writes inner.sh that starts "$@" on the display, waits for the
# screenshot $shot, captures the X screen to root.png, asks the program to close and keeps
# its exit status in run.rc.
need_xvfb() {
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped"
        exit 77
    fi
}
fail() { echo "FAIL: $*"; exit 1; }
need_tools() { # the commands the test runs besides the program
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh test installs it)"
    done
}
. "$(dirname "${BASH_SOURCE[0]}")/scratch_tree.sh"
# The program built in build dir $2 as $prog, run in $work/app (the current directory; $work
# is removed at exit) of a tree laid out from source dir $1.
program_in_tree() {
    prog="$2/tarnwick"
    [ -x "$prog" ] || fail "$prog not built"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    lay_out_tree "$work" "$1"
    cd "$work/app" || exit 1
    suppress_desktop_leaks
}
# Under the sanitizers: what the desktop libraries under SDL keep at exit is theirs
# (lsan.supp names them). Found now: the tests change directory before they call it.
lsan_supp=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
suppress_desktop_leaks() {
    export LSAN_OPTIONS="suppressions=$lsan_supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
# The window is the whole 640x480 screen, so the root window shows exactly the frame. The
# frame is on the display before a screenshot line is handled, and the session must keep
# the picture up (input still queued, e.g. a long "ticks") until it is asked to close, as
# the close box does (SDL turns SIGTERM into its quit message): nothing here depends on
# how fast the program runs.
write_capture_script() { # $1: screenshot to wait for, then the command
    local shot=$1
    shift
    {
        echo 'unset TARNWICK_HEADLESS'
        printf '%q ' "$@"
        echo '> run.log 2>&1 &'
        echo 'pid=$!'
        echo "while [ ! -s $shot ] && kill -0 \$pid 2>/dev/null; do sleep 0.1; done"
        echo 'import -window root root.png'
        echo 'kill -TERM $pid'
        echo 'wait $pid'
        echo 'echo $? > run.rc'
    } > inner.sh
}
