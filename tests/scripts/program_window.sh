#!/usr/bin/env bash
# The program itself in a real window under Xvfb, on the bundled data: start-up runs the
# introduction (its help screens open), a click closes them, the screen on the X server is
# exactly the framebuffer, and Quit in the File menu ends the program with status 0.
# Arguments: source dir, build dir. Exit 77 (skipped) only when xvfb-run is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$src/tests/support/xvfb_test.sh"
need_xvfb
command -v compare >/dev/null 2>&1 || fail "ImageMagick's compare is missing"
prog="$build/tarnwick"
[ -x "$prog" ] || fail "$prog not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/app"
cp "$src/data/app/config.kvc" "$src/data/app/tarnwick.inf" "$work/app/"
ln -s "$src/data/dbase" "$work/dbase"
ln -s "$src/data/info" "$work/info"
cd "$work/app" || exit 1

suppress_desktop_leaks "$work/app"

# The help window's Done button, then the File menu's Quit (the third row).
cat > session.txt <<EOF
ticks 5
screenshot $work/app/intro.png
click 539 375
ticks 5
screenshot $work/app/window.png
ticks 100
click 108 10
click 90 55
ticks 500
EOF

write_capture_script window.png "$prog" --script session.txt
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" bash inner.sh || fail "xvfb-run failed"

[ -s intro.png ] || { cat run.log error.log; fail "the introduction was not shown"; }
[ -s window.png ] || fail "no screenshot after the introduction"
[ "$(cat run.rc 2>/dev/null)" = 0 ] || { cat run.log error.log; fail "Quit did not end the program with status 0"; }
differ=$(compare -metric AE window.png root.png null: 2>&1)
[ "$differ" = 0 ] || fail "the window differs from the framebuffer in $differ pixels"
# The introduction's help window covers the middle of the screen; afterwards the maps do.
[ "$(compare -metric AE intro.png window.png null: 2>&1)" != 0 ] || fail "the help window never showed"
echo "program window test passed"
