#!/usr/bin/env bash
# Runs every fuzz target for a given time each, one after the other, so a long run is one
# command:
#   tools/fuzz_all.sh [SECONDS] [BUILD_DIR]      (defaults: 600 seconds, build-fuzz)
# Each target starts from its kept corpus (tests/fuzz/corpus/NAME) and its dictionary
# (tests/fuzz/NAME.dict) when there is one, and runs in a scratch directory on a tmpfs when
# /dev/shm exists (the targets write their files where they run and in $TMPDIR); what the
# program itself prints is discarded, so a log holds only the fuzzer's lines. Afterwards
# the inputs that add coverage are merged into the kept corpus (KEEP=0 leaves it alone),
# crashes are kept in the scratch directory, and a line per target gives its executions,
# time, new inputs kept and crashes. Exit status 1 when any target crashed.
# Build the targets first with `make fuzz` (clang, ASan and UBSan).
set -uo pipefail
seconds=${1:-600}
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$src/build-fuzz}" 2>/dev/null && pwd) || { echo "no fuzz build: run make fuzz first" >&2; exit 2; }
keep=${KEEP:-1}
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/tarnwick-fuzz-all-XXXXXX")
echo "scratch directory: $work"
crashed=0
summary=""
for bin in "$build"/fuzz_*; do
    [ -x "$bin" ] || continue
    name=${bin##*/fuzz_}
    kept=$src/tests/fuzz/corpus/$name
    mkdir -p "$work/$name/new" "$work/$name/run" "$work/$name/tmp" "$kept"
    dict=()
    [ -f "$src/tests/fuzz/$name.dict" ] && dict=(-dict="$src/tests/fuzz/$name.dict")
    echo "== $name: $seconds s"
    (cd "$work/$name/run" && TMPDIR="$work/$name/tmp" TARNWICK_HEADLESS=1 "$bin" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -close_fd_mask=3 \
        -artifact_prefix="$work/$name/" "${dict[@]}" "$work/$name/new" "$kept" \
        > "$work/$name/log" 2>&1)
    status=$?
    execs=$(grep -a '^stat::number_of_executed_units:' "$work/$name/log" | awk '{print $2}')
    crashes=$(find "$work/$name" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
              -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
    [ "$status" = 0 ] || [ "$crashes" -gt 0 ] || crashes=1  # ended otherwise: see its log
    added=0
    if [ "$keep" = 1 ] && [ "$crashes" = 0 ]; then
        before=$(ls "$kept" | wc -l)
        (cd "$work/$name/run" && TMPDIR="$work/$name/tmp" TARNWICK_HEADLESS=1 "$bin" -merge=1 \
            "$kept" "$work/$name/new" > "$work/$name/merge.log" 2>&1)
        added=$(( $(ls "$kept" | wc -l) - before ))
    fi
    [ "$crashes" = 0 ] || crashed=1
    line=$(printf '%-16s %10s execs %6s s  %4s inputs kept  %s crashes' "$name" "${execs:-?}" "$seconds" "$added" "$crashes")
    echo "$line"
    summary+="$line"$'\n'
done
echo
echo "$summary"
[ "$crashed" = 0 ] || echo "crashes and logs in $work"
exit $crashed
