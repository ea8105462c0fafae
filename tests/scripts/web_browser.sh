#!/usr/bin/env bash
# The web site in a real browser: headless Chromium opens it from a server on 127.0.0.1 and
# replays tests/sessions/web.txt in the page; each screenshot, read from the canvas as the
# page shows it, must be the headless backend's screenshot of the same script pixel for
# pixel (the introduction, a mapped statistic, a ranking, the spreadsheet), and the screen
# dump the session makes is offered as a download, the same file as the headless one. Then
# the same session once more as the page's own pointer and key events, on real time.
# Arguments: source dir, build dir; the site is $TW_WEB_SITE (make test builds it there) or
# build-web/site in the source dir. Exit 77 (skipped) when the site or Chromium is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
site=${TW_WEB_SITE:-$src/build-web/site}
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$site/tarnwick.wasm" ] || { echo "no web site in $site (make web builds it): skipped"; exit 77; }
command -v chromium >/dev/null 2>&1 || { echo "chromium is not installed: skipped"; exit 77; }
command -v compare >/dev/null 2>&1 || fail "ImageMagick's compare is missing"
[ -x "$build/tarnwick" ] || fail "$build/tarnwick not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/headless" "$work/browser"
cp "$src/data/app/config.kvc" "$src/data/app/tarnwick.inf" "$work/app/"
ln -s "$src/data/dbase" "$work/dbase"
ln -s "$src/data/info" "$work/info"

sed "s|@OUT@|$work/headless|" "$src/tests/sessions/web.txt" > "$work/headless.txt"
(cd "$work/app" && "$build/tarnwick" --headless --script "$work/headless.txt") ||
    fail "the headless replay failed"
# In the page the screenshots are written in its own file system, and the canvas is sent.
sed "s|@OUT@|/tmp|" "$src/tests/sessions/web.txt" > "$work/browser.txt"
python3 "$src/tests/web/replay_in_browser.py" "$site" "$work/browser" --script "$work/browser.txt" \
    --timeout 120 > "$work/report.json" || { cat "$work/report.json"; fail "the replay in Chromium failed"; }
cat "$work/report.json"

n=0
for shot in "$work"/headless/*.png; do
    name=$(basename "$shot")
    [ -f "$work/browser/$name" ] || fail "the page sent no $name"
    size=$(identify -format '%wx%h' "$work/browser/$name")
    [ "$size" = 640x480 ] || fail "$name from the page is $size, not 640x480"
    diff=$(compare -metric AE "$shot" "$work/browser/$name" null: 2>&1)
    [ "$diff" = 0 ] || fail "$name: $diff pixels differ between the page and the headless backend"
    n=$((n + 1))
done
[ "$n" = 4 ] || fail "expected 4 screenshots, got $n"
echo "ok: $n screenshots of the page equal the headless backend's"

# The screen dump the session made was offered to the user, byte for byte the headless one.
dumps=("$work"/app/tarnwk00.*)
[ -f "${dumps[0]}" ] || fail "the headless replay wrote no screen dump"
dump=$(basename "${dumps[0]}")
[ -f "$work/browser/files/$dump" ] || fail "the page offered no $dump"
cmp "${dumps[0]}" "$work/browser/files/$dump" || fail "the page's $dump differs from the headless one"
echo "ok: the page offered the screen dump $dump"

# The same session as the page's own pointer and key events on the canvas, drawn twice as
# large (the window fits two times 640x480), on real time as a user has it: the same pixels,
# and the dump arrives as a download.
sed "s|@OUT@|/tmp|" "$src/tests/sessions/web.txt" > "$work/driven.txt"
python3 "$src/tests/web/replay_in_browser.py" "$site" "$work/driven" --script "$work/driven.txt" \
    --inject "$src/tests/web/drive.js" --visit "" --window 1400,1300 --expect-download "$dump" \
    --timeout 120 > "$work/driven.json" || { cat "$work/driven.json"; fail "the driven session in Chromium failed"; }
for shot in "$work"/headless/*.png; do
    name=$(basename "$shot")
    [ -f "$work/driven/$name" ] || fail "the driven page sent no $name"
    diff=$(compare -metric AE "$shot" "$work/driven/$name" null: 2>&1)
    [ "$diff" = 0 ] || fail "$name: $diff pixels differ between the driven page and the headless backend"
done
grep -q '"width": 1280, "height": 960' "$work/driven.json" ||
    { cat "$work/driven.json"; fail "the page did not scale the canvas to 1280x960 in a 1400x1300 window"; }
echo "ok: pointer and key events of the page at scale 2 draw the same screens"
cmp "${dumps[0]}" "$work/driven/downloads/$dump" || fail "the downloaded $dump differs from the headless one"
echo "ok: the screen dump was downloaded"
