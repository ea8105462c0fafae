#!/usr/bin/env bash
# The program itself in a real window under Xvfb, on the bundled data: start-up runs the
# introduction (its help screens open), a click closes them, the screen on the X server is
# exactly the framebuffer, and closing the window ends the program with status 0; in a
# second run a ranking opened from the File menu is on show when Quit ends the program with
# status 0, and a third run starts with it on show. Nothing waits on its speed.
# Arguments: source dir, build dir. Exit 77 (skipped) only when xvfb-run is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$src/tests/support/xvfb_test.sh"
need_xvfb
need_tools compare
program_in_tree "$src" "$build"

# The help window's Done button; then the picture stays up (ticks take real time in the
# window) until the test has captured it and closes the window.
cat > session.txt <<EOF
ticks 5
screenshot $work/app/intro.png
click 539 375
ticks 5
screenshot $work/app/window.png
ticks 100000
EOF
# File, "Open ranking..." (the third row), the first ranking kept, Open; then the File menu's
# Quit (the sixth row) ends the program before the lines after it, keeping the ranking.
cat > kept.twr <<EOF
database= TW_ranking
kind= counties
statistic= labour Unemployment_rate
  target= 4.5
  weight= 100
EOF
cat > quit.txt <<EOF
ticks 5
click 539 375
click 108 10
click 90 55
click 200 140
click 335 326
click 108 10
click 90 100
screenshot $work/app/after.png
end
EOF
cat > again.txt <<EOF
ticks 5
click 539 375
ticks 5
screenshot $work/app/again.png
end
EOF

write_capture_script window.png "$prog" --script session.txt
cat >> inner.sh <<EOF
"$prog" --script quit.txt > quit.log 2>&1
echo \$? > quit.rc
"$prog" --script again.txt > again.log 2>&1
EOF
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" bash inner.sh || fail "xvfb-run failed"

[ -s intro.png ] || { cat run.log error.log; fail "the introduction was not shown"; }
[ -s window.png ] || fail "no screenshot after the introduction"
[ "$(cat run.rc 2>/dev/null)" = 0 ] || { cat run.log error.log; fail "closing did not end the program with status 0"; }
differ=$(compare -metric AE window.png root.png null: 2>&1)
[ "$differ" = 0 ] || fail "the window differs from the framebuffer in $differ pixels"
# The introduction's help window covers the middle of the screen; afterwards the maps do.
[ "$(compare -metric AE intro.png window.png null: 2>&1)" != 0 ] || fail "the help window never showed"
[ "$(cat quit.rc 2>/dev/null)" = 0 ] || { cat quit.log error.log; fail "Quit did not end the program with status 0"; }
[ ! -e after.png ] || fail "the session went on after Quit"
grep -q "statistic= labour Unemployment_rate" last.twr 2>/dev/null || fail "Quit did not keep the ranking on show"
[ -s again.png ] || { cat again.log error.log; fail "no screenshot of the run after Quit"; }
[ "$(compare -metric AE again.png window.png null: 2>&1)" != 0 ] || fail "the next start did not show the ranking kept"
echo "program window test passed"
