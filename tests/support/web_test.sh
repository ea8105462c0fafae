# Sourced by the browser tests (tests/scripts/web_*.sh) with src and build set: finds the
# site ($TW_WEB_SITE, which make test sets, or build-web/site), skips (exit 77) without it
# or Chromium, makes $work (removed at exit) with a tree laid out as data/ (dbase linked, or
# copied with "copy"), and gives fail(), replay_headless and same_shots.
fail() { echo "FAIL: $*"; exit 1; }
site=${TW_WEB_SITE:-$src/build-web/site}
[ -f "$site/tarnwick.wasm" ] || { echo "no web site in $site (make web builds it): skipped"; exit 77; }
command -v chromium >/dev/null 2>&1 || { echo "chromium is not installed: skipped"; exit 77; }
command -v compare >/dev/null 2>&1 || fail "ImageMagick's compare is missing"
[ -x "$build/tarnwick" ] || fail "$build/tarnwick not built"
browse="$src/tests/web/replay_in_browser.py"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/headless"
. "$src/tests/support/scratch_tree.sh"
lay_out_tree "$work" "$src" "${web_copy_dbase:-}"

# Replays session $1 (its screenshots at @OUT@) headless into $work/headless, and writes
# the page's copy, whose screenshots go to its own /tmp, to $work/browser.txt.
replay_headless() {
    sed "s|@OUT@|$work/headless|" "$1" > "$work/headless.txt"
    (cd "$work/app" && "$build/tarnwick" --headless --script "$work/headless.txt") ||
        fail "the headless replay of $(basename "$1") failed"
    sed "s|@OUT@|/tmp|" "$1" > "$work/browser.txt"
}

# Every headless screenshot has its twin of the same pixels in directory $1 ($2 says whose).
same_shots() {
    local shot name size diff n=0
    for shot in "$work"/headless/*.png; do
        name=$(basename "$shot")
        [ -f "$1/$name" ] || fail "$2 sent no $name"
        size=$(identify -format '%wx%h' "$1/$name")
        [ "$size" = 640x480 ] || fail "$name from $2 is $size, not 640x480"
        diff=$(compare -metric AE "$shot" "$1/$name" null: 2>&1)
        [ "$diff" = 0 ] || fail "$name: $diff pixels differ between $2 and the headless backend"
        n=$((n + 1))
    done
    [ "$n" -gt 0 ] || fail "the headless replay made no screenshots"
    shots=$n
}
