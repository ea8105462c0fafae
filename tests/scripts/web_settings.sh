#!/usr/bin/env bash
# A setting the program remembers is kept in the web site across visits: in one visit the
# page's own clicks switch the coverage rule in the Options menu (the program rewrites
# config.kvc), and the next visit with the same browser profile opens the menu as the
# headless backend shows it after the same switch. Arguments: source dir, build dir; the
# site as in tests/support/web_test.sh. Exit 77 (skipped) when the site or Chromium is
# missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$src/tests/support/web_test.sh"

switch='click 390 10\nclick 400 121'
sed "s|^@SWITCH@$|$switch|" "$src/tests/sessions/web_settings.txt" > "$work/settings.txt"
replay_headless "$work/settings.txt"
grep -qx 'fullcoverage= true' "$work/app/config.kvc" || fail "the program did not remember the switch"
sed "/^@SWITCH@$/d" "$src/tests/sessions/web_settings.txt" | sed "s|@OUT@|/tmp|" > "$work/look.txt"
# The first visit switches, then waits until the page has kept the rewritten config.kvc.
printf 'ticks 3\nclick 539 375\nticks 2\n%b\npage-kept\n' "$switch" > "$work/switch.txt"

python3 "$browse" "$site" "$work/browser" --serve switch.txt="$work/switch.txt" \
    --serve look.txt="$work/look.txt" --inject "$src/tests/web/drive.js" --timeout 120 \
    --visit "drive=switch.txt" --visit "drive=look.txt" > "$work/report.json" ||
    { cat "$work/report.json"; fail "a visit of the page failed"; }
same_shots "$work/browser/2" "the next visit"
echo "ok: the switched coverage rule is kept across visits"
