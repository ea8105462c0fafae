#!/usr/bin/env bash
# The files a start-up opens: the program runs headless on the bundled data to its first
# full screen (text included) and opens no font file and loads no font engine (SDL2_ttf,
# FreeType, HarfBuzz), as its text is drawn from glyph tables built in.
# Arguments: source dir, build dir. Exit 77 (skipped) only when strace is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null 2>&1 || { echo "strace is not installed: skipped"; exit 77; }
prog="$build/tarnwick"
[ -x "$prog" ] || fail "$prog not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$src/tests/support/scratch_tree.sh"
lay_out_tree "$work" "$src"
cd "$work/app" || exit 1
printf 'screenshot %s\nend\n' "$work/first.png" > first.txt

strace -f -e trace=open,openat -o "$work/trace.txt" "$prog" --headless --script first.txt \
    > run.log 2>&1 || { cat run.log; fail "the program did not end with status 0"; }
[ -s "$work/first.png" ] || fail "no first screen"
grep -q 'config.kvc' "$work/trace.txt" || fail "strace saw no file opened"
if grep -Ei '\.(ttf|otf|pfb)"' "$work/trace.txt"; then fail "a font file was opened"; fi
if grep -E 'lib(SDL2_ttf|freetype|harfbuzz)' "$work/trace.txt"; then fail "a font engine was loaded"; fi
echo "start-up files test passed"
