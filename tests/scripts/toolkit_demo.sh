#!/usr/bin/env bash
# The toolkit demonstration replays a session through every control headless: it prints
# the handler calls of the kept transcript (held buttons repeat by the virtual clock's
# ticks) and draws screenshots whose pixels ImageMagick checks. Control-Q ends the program
# as a quit does. In the real window under Xvfb, where ticks keep real time, the session
# without its timed holds prints and draws exactly what the same session does headless.
# Arguments: source dir, build dir. Exit 77 (skipped) when the window part cannot run.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
demo="$build/toolkit_demo"
[ -x "$demo" ] || fail "$demo not built"
command -v convert >/dev/null 2>&1 || fail "ImageMagick's convert is missing"
data="$src/tests/fixtures/demo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LSAN_OPTIONS="suppressions=$src/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Headless.
mkdir headless && cd headless || exit 1
TARNWICK_HEADLESS=1 "$demo" --headless --script "$data/session.txt" --data "$data" > calls.txt 2> err.txt
rc=$?
[ "$rc" = 0 ] || { cat err.txt; fail "headless run ended with status $rc"; }
diff -u "$data/session_calls.txt" calls.txt || fail "headless handler calls differ from the transcript"

pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }
expect() { # file, x,y, colour, what
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: $1 at $2 shows $got, expected $3"
}
expect 03_list.png 483,157 "srgb(252,252,0)" "the list item under the pointer is highlighted"
expect 04_band.png 110,175 "srgb(252,252,252)" "inside the rubber band the canvas is untouched"
expect 04_band.png 100,171 "srgb(0,200,200)" "the rubber band is drawn by exclusive-or"
expect 06_help1.png 60,30 "srgb(0,0,128)" "the help window's border"
expect 08_alert.png 250,200 "srgb(252,252,252)" "the alert window's face"
expect 09_expose.png 20,80 "srgb(0,0,0)" "the open menu drawn again after the expose"
expect 10_end.png 150,200 "srgb(208,32,32)" "the dragged red circle"
expect 10_end.png 60,100 "srgb(208,32,32)" "the clicked red dot"
expect 10_end.png 260,150 "srgb(32,176,32)" "the dragged green square"
expect 10_end.png 100,90 "srgb(252,252,252)" "the grid turned off"
expect 10_end.png 60,30 "srgb(212,212,212)" "what the help window covered"
expect 10_end.png 375,80 "srgb(0,0,128)" "the counter's frame"
cd "$work" || exit 1

# Control-Q: the program ends as a quit does, status 0, before the lines after it.
printf 'move 300 300\nkey ctrl+q\nscreenshot after.png\n' > quit.txt
TARNWICK_HEADLESS=1 "$demo" --headless --script quit.txt --data "$data" > quit.out 2>&1
rc=$?
[ "$rc" = 0 ] || { cat quit.out; fail "Control-Q ended with status $rc"; }
[ ! -e after.png ] || fail "the session went on after Control-Q"
[ "$(grep -c "" error.log)" = 1 ] || { cat error.log; fail "Control-Q logged more than the log's first line"; }

# The window.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: the window part is skipped"
    exit 77
fi
# Ticks replayed on screen keep real time, so how often a held button repeats there depends
# on the machine's speed: the window replays the session without its ticks, and a headless
# run of the same lines is what it must print and draw.
grep -v '^ticks ' "$data/session.txt" > untimed.txt
mkdir untimed && cd untimed || exit 1
TARNWICK_HEADLESS=1 "$demo" --headless --script ../untimed.txt --data "$data" > calls.txt 2> err.txt \
    || { cat err.txt; fail "the headless run of the untimed session failed"; }
cd "$work" || exit 1
mkdir window && cd window || exit 1
cat > inner.sh <<INNER
unset TARNWICK_HEADLESS
"$demo" --script ../untimed.txt --data "$data" > calls.txt 2> err.txt
echo \$? > rc.txt
INNER
timeout 300 xvfb-run -a -s "-screen 0 640x480x24" bash inner.sh || fail "xvfb-run failed"
[ "$(cat rc.txt 2>/dev/null)" = 0 ] || { cat err.txt; fail "the window run did not end with status 0"; }
diff -u ../untimed/calls.txt calls.txt || fail "window handler calls differ from the headless run"
for shot in ../untimed/*.png; do
    name=$(basename "$shot")
    [ -s "$name" ] || fail "no $name from the window"
    cmp -s "$shot" "$name" || fail "$name differs between the window and headless"
done
echo "toolkit demo passed"
