#!/usr/bin/env bash
# The window at a whole-number scale under Xvfb, on the bundled data. At x2 real clicks at
# twice the coordinates (the help's Done, then the File menu) hit the same controls as the
# same clicks at x1, and the X screen is the x1 screen enlarged pixel for pixel;
# Control-minus and Control-plus step the scale and remember it in config.kvc (the File
# menu stays open: neither key nor the "-" or "+" it types reached the program). Without a
# remembered scale the window opens at the largest that fits the display with room to
# spare. Nothing waits on the program's speed: each step polls for the state it expects.
# Arguments: source dir, build dir. Exit 77 (skipped) only when xvfb-run is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$src/tests/support/xvfb_test.sh"
need_xvfb
need_tools import compare convert xdotool
program_in_tree "$src" "$build"

# The reference, headless at x1: the help's Done, then the File menu.
cat > ref.txt <<EOF
ticks 5
click 539 375
click 108 10
screenshot $work/app/ref.png
EOF
TARNWICK_HEADLESS=1 "$prog" --script ref.txt > ref.log 2>&1 || { cat ref.log; fail "the headless reference failed"; }
convert ref.png -sample 200% ref2.png || fail "cannot enlarge the reference"

# In the window the script only shows the introduction; what follows is the display's own
# input, from xdotool.
cat > start.txt <<EOF
ticks 5
screenshot $work/app/intro.png
EOF
cp config.kvc config.orig
echo "windowscale= 2" >> config.kvc

cat > inner.sh <<'EOF'
unset TARNWICK_HEADLESS
# Polls (up to a minute) until the command succeeds.
until_ok() { for _ in $(seq 600); do eval "$1" && return 0; sleep 0.1; done; return 1; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
shot() { import -window root -crop "$1" +repage now.png 2>/dev/null; }

"$PROG" --script start.txt > run.log 2>&1 &
pid=$!
until_ok '[ -s intro.png ]' || echo "no introduction" >> problems
xdotool mousemove 1078 750 click 1
xdotool mousemove 216 20 click 1
until_ok 'shot 1280x960+0+0 && same now.png ref2.png' || { cp now.png x2.png; echo "x2 screen differs" >> problems; }
xdotool key ctrl+minus
until_ok 'grep -qx "windowscale= 1" config.kvc' || echo "x1 not remembered" >> problems
until_ok 'shot 640x480+320+240 && same now.png ref.png' || { cp now.png x1.png; echo "x1 screen differs" >> problems; }
xdotool key ctrl+plus
until_ok 'grep -qx "windowscale= 2" config.kvc' || echo "x2 not remembered" >> problems
until_ok 'shot 1280x960+0+0 && same now.png ref2.png' || echo "x2 again differs" >> problems
kill -TERM $pid
wait $pid
echo $? > run.rc
EOF
PROG="$prog" timeout 300 xvfb-run -a -s "-screen 0 1280x960x24" bash inner.sh || fail "xvfb-run failed"
[ ! -s problems ] || { cat problems run.log; fail "$(head -1 problems)"; }
[ "$(cat run.rc 2>/dev/null)" = 0 ] || { cat run.log; fail "closing did not end the program with status 0"; }
[ "$(grep -c '^windowscale=' config.kvc)" = 1 ] || fail "the scale is not one line of config.kvc"

# No scale remembered: a 1400x1100 display holds x2 with room to spare, not x3.
cp config.orig config.kvc
cat > auto.sh <<'EOF'
unset TARNWICK_HEADLESS
"$PROG" --script start.txt > auto.log 2>&1 &
pid=$!
for _ in $(seq 600); do
    id=$(xdotool search --name '^Tarnwick$' 2>/dev/null | head -1)
    [ -n "$id" ] && [ -s intro.png ] && break
    sleep 0.1
done
xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ' > size.txt
kill -TERM $pid
wait $pid
EOF
rm -f intro.png
PROG="$prog" timeout 120 xvfb-run -a -s "-screen 0 1400x1100x24" bash auto.sh || fail "xvfb-run failed"
[ "$(cat size.txt)" = "WIDTH=1280 HEIGHT=960 " ] || fail "the window opened at $(cat size.txt)"
echo "window scale test passed"
