#!/usr/bin/env bash
# `tarnwick --import` on a copy of the bundled data set: a Census-shaped file keyed by
# GEO_ID and a plain file of county and state names (Dona Ana written with its tilde,
# Richmond city, LaSalle Parish, St. Mary's) each become a subject that --check-data lists.
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app"
cp "$src/data/app/config.kvc" "$src/data/app/tarnwick.inf" "$work/app/"
cp -r "$src/data/dbase" "$work/dbase"
cd "$work/app"
fixtures=$src/tests/fixtures/import

out=$("$build/tarnwick" --import "$fixtures/census_geo_id.csv" --subject "Census test")
echo "$out"
grep -q ': 1 statistics, 6 counties, 1 states$' <<<"$out"
grep -qx '  1 row of Puerto Rico, which the data set does not cover: line 10 |0400000US72| (|Puerto Rico|)' <<<"$out"
out=$("$build/tarnwick" --import "$fixtures/county_state_names.csv" --subject "Names test" --states mean)
echo "$out"
grep -q ': 1 statistics, 6 counties, 0 states$' <<<"$out"
! grep -q 'Rows that name no county' <<<"$out"
cmp config.kvc.bak <(sed '/names_test/d; s/nDataSections= 14/nDataSections= 13/' config.kvc) ||
    { echo "FAIL: config.kvc.bak is not the configuration before the second import"; exit 1; }

check=$("$build/tarnwick" --check-data)
echo "$check"
grep -qx 'Sections: 14' <<<"$check"
grep -qx 'Section census_test (Census test): 1 statistics' <<<"$check"
grep -qx 'Section names_test (Names test): 1 statistics' <<<"$check"
grep -q '^TEST_001E 1 1.00 3.50 6.00 1 7.00 7.00 7.00 1 Estimate: Test value$' ../dbase/census_test.twd
