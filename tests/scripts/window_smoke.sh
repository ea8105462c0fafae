#!/usr/bin/env bash
# The real window under Xvfb: a short session script is replayed on screen; the X server
# shows exactly the framebuffer (through the palette); asking the window to close ends the
# program with status 0; and the headless twin draws the same picture from the same script.
# Nothing waits on the program's speed: the window holds its picture (input still queued)
# until the test has looked at it and asks it to close.
# Arguments: source dir, build dir. Exit 77 (skipped) only when xvfb-run is missing.
set -u
build=$(cd "$2" && pwd)
. "$(dirname "$0")/../.."/tests/support/xvfb_test.sh
need_xvfb
need_tools import compare convert
demo="$build/platform_demo"
[ -x "$demo" ] || fail "$demo not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

suppress_desktop_leaks

session() { # $1: screenshot file
    cat <<EOF
# A click, some typing (with a bell), a screenshot.
move 320 240
click 300 350
type Tarnwick
key backspace
key b
screenshot $1
EOF
}
session "$work/headless.png" > headless.txt
# In the window, ticks take real time: these keep the picture up (and the pointer and keys
# of the display out) for far longer than the test looks.
{ session "$work/window.png"; echo "ticks 100000"; } > window.txt

# The window is the whole 640x480 screen, so the root window shows exactly the frame. Asked
# to close (SDL turns SIGTERM into its quit message, as the close box does), the program
# ends at once through the quit handler, with status 0.
cat > inner.sh <<EOF
unset TARNWICK_HEADLESS
"$demo" --script window.txt > demo.log 2>&1 &
pid=\$!
while [ ! -s window.png ] && kill -0 \$pid 2>/dev/null; do sleep 0.1; done
import -window root root.png
kill -TERM \$pid
wait \$pid
echo \$? > demo.rc
EOF
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" bash inner.sh || fail "xvfb-run failed"

[ "$(cat demo.rc 2>/dev/null)" = 0 ] || { cat demo.log; fail "closing did not end the demo with status 0"; }
# The session rings the bell; a machine without a sound device hears nothing and reads nothing.
if grep -q "ALSA" demo.log; then cat demo.log; fail "the bell reported a missing sound device"; fi
[ -s window.png ] || fail "no screenshot from the window"
[ -s root.png ] || fail "could not capture the screen"

differ=$(compare -metric AE window.png root.png null: 2>&1)
[ "$differ" = 0 ] || fail "the window differs from the framebuffer in $differ pixels"

# A pixel of the test card and the mark of the click, decoded by ImageMagick.
red=$(convert window.png -format '%[pixel:p{30,80}]' info:)
mark=$(convert window.png -format '%[pixel:p{300,350}]' info:)
[ "$red" = "srgb(168,0,0)" ] || fail "filled rectangle shows $red"
[ "$mark" = "srgb(168,0,0)" ] || fail "click mark shows $mark"

TARNWICK_HEADLESS=1 "$demo" --script headless.txt || fail "headless run failed"
cmp -s window.png headless.png || fail "the window and the headless twin drew differently"

echo "window smoke test passed"
