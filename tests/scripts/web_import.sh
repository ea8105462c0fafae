#!/usr/bin/env bash
# A user's CSV imported in the web site and kept across visits: headless Chromium imports
# tests/fixtures/import/census_geo_id.csv in the page (as its file chooser does), and a later
# visit with the same browser profile (its IndexedDB) shows and maps the subject exactly as
# the headless backend does after `tarnwick --import` of the same file. A failed import on a
# third visit keeps the subject; "Remove your subjects and settings" forgets it, and the
# visit after has only the bundled subjects. Arguments: source dir, build dir; the site as in
# tests/support/web_test.sh. Exit 77 (skipped) when the site or Chromium is missing.
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
web_copy_dbase=copy
. "$src/tests/support/web_test.sh"
csv=$src/tests/fixtures/import/census_geo_id.csv

# The subjects as bundled, then after the import.
replay_headless "$src/tests/sessions/web_import.txt"
mv "$work/headless" "$work/bundled"
mkdir "$work/headless"
(cd "$work/app" && "$build/tarnwick" --import "$csv" --subject "Census test" >/dev/null) ||
    fail "the import on the desktop failed"
replay_headless "$src/tests/sessions/web_import.txt"
printf 'a,b\n"unclosed,1\n' > "$work/bad.csv"

# Six visits with one browser profile: the import; a visit that maps the subject; a file
# that is no CSV of counties, which fails to import; the subject again, nothing lost; the
# page's "Remove your subjects and settings"; the bundled subjects alone.
python3 "$browse" "$site" "$work/browser" --script "$work/browser.txt" \
    --serve census.csv="$csv" --serve bad.csv="$work/bad.csv" \
    --serve forget.txt="$src/tests/sessions/web_forget.txt" --inject "$src/tests/web/drive.js" \
    --timeout 120 \
    --visit "import=census.csv&subject=Census%20test&report" --visit "script=session.txt&report" \
    --visit "import=bad.csv&subject=Bad&report" --visit "script=session.txt&report" \
    --visit "drive=forget.txt" --visit "script=session.txt&report" > "$work/report.json"
cat "$work/report.json"
[ "$(wc -l < "$work/report.json")" = 6 ] || fail "not every visit of the page ended"
statuses=$(python3 -c 'import json, sys; print(*[json.loads(l)["status"] for l in open(sys.argv[1])])' "$work/report.json")
[ "$statuses" = "0 0 1 0 0 0" ] || fail "the visits ended with status $statuses, not 0 0 1 0 0 0"
sed -n 1p "$work/report.json" | grep -q 'as the subject |Census test|' || fail "the page did not report the import"
sed -n 3p "$work/report.json" | grep -q 'import failed' || fail "the page did not say why the import failed"

same_shots "$work/browser/2" "the second visit"
echo "ok: the imported subject is kept across visits and drawn as on the desktop"
same_shots "$work/browser/4" "the visit after a failed import"
echo "ok: a failed import keeps the subjects imported before"
rm -rf "$work/headless"
mv "$work/bundled" "$work/headless"
same_shots "$work/browser/6" "the visit after removing the subjects"
echo "ok: removing the subjects leaves the bundled ones"
