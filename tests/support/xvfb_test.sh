# Sourced by the shell tests that open a real window: skips (exit 77) when xvfb-run is
# missing, gives fail(), and writes inner.sh that starts "$@" on the display, waits for the
# screenshot $shot, captures the X screen to root.png, asks the program to close and keeps
# its exit status in run.rc.
need_xvfb() {
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped"
        exit 77
    fi
}
fail() { echo "FAIL: $*"; exit 1; }
# A tree like the source's in $1 (made by the caller): app/ with the shipped configuration
# and interface file, dbase/ and info/ linked to those of source dir $2.
lay_out_tree() {
    mkdir "$1/app"
    cp "$2/data/app/config.kvc" "$2/data/app/tarnwick.inf" "$1/app/"
    ln -s "$2/data/dbase" "$1/dbase"
    ln -s "$2/data/info" "$1/info"
}
# Under the sanitizers: what the desktop libraries under SDL keep at exit is theirs.
suppress_desktop_leaks() { # $1: directory for the suppressions file
    printf 'leak:libdbus-1.so\nleak:libX11.so\nleak:libasound.so\n' > "$1/lsan.supp"
    export LSAN_OPTIONS="suppressions=$1/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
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
