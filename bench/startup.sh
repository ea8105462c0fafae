#!/usr/bin/env bash
# The whole process, from exec to the first full screen on the display, as a user waits
# for it: shared libraries, SDL and X set-up, fonts, data and the first drawing. The
# session script holds only "end": the program draws its first screen, shows it at its
# first wait (the window is presented before any input is taken) and quits there.
# Median of N runs, in a real window under Xvfb and headless; with hyperfine if present. Also
# from exec to the first frame shown in the window, without the exit.
#   bash bench/startup.sh [build dir] [runs]     (default: build, 21)
set -eu
runs=${2:-21}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
. "$(dirname "$0")/scratch_tree.sh"
scratch_tree "${1:-build}"
echo end > "$work/app/first.txt"

# Prints one run time a line, in ms; a first run warms the caches and is not counted.
cat > "$work/inner.sh" <<INNER
cd "$work/app"
if [ "\$1" = window ]; then unset TARNWICK_HEADLESS; set -- "$prog" --script first.txt
else set -- "$prog" --headless --script first.txt; fi
if command -v hyperfine >/dev/null 2>&1; then
    hyperfine -N --warmup 1 --runs $runs --style none --export-json "$work/times.json" "\$*" >/dev/null
    python3 -c 'import json,sys; [print(t*1000) for t in json.load(open(sys.argv[1]))["results"][0]["times"]]' "$work/times.json"
    exit
fi
"\$@" >/dev/null 2>&1
for i in \$(seq $runs); do
    t0=\$(date +%s%N)
    "\$@" >/dev/null 2>&1
    t1=\$(date +%s%N)
    awk -v ns=\$((t1 - t0)) 'BEGIN { print ns / 1e6 }'
done
INNER

# Exec to the first frame shown in the window, the exit left out: the program notes when it
# showed each frame (TARNWICK_FRAME_TIMES, on the real-time clock) and the start is taken
# just before exec, without a fork (bash's EPOCHREALTIME).
cat > "$work/shown.sh" <<SHOWN
cd "$work/app"
unset TARNWICK_HEADLESS
"$prog" --script first.txt >/dev/null 2>&1
for i in \$(seq $runs); do
    rm -f "$work/frames.txt"
    t0=\${EPOCHREALTIME/./}
    TARNWICK_FRAME_TIMES="$work/frames.txt" "$prog" --script first.txt >/dev/null 2>&1
    awk -v t0=\$t0 '\$1 == "shown" { print (\$2 - t0) / 1000; exit }' "$work/frames.txt"
done
SHOWN

report() { # $1: label; the run times on stdin
    sort -n | awk -v label="$1" '{ t[NR] = $1 } END {
        printf "%-27s median %6.1f ms  (min %.1f, max %.1f, %d runs)\n", label, t[int((NR + 1) / 2)], t[1], t[NR], NR }'
}
echo "load average: $(uptime | sed 's/.*load average: //')"
xvfb-run -a -s "-screen 0 640x480x24" bash "$work/inner.sh" window | report "first frame, Xvfb window"
xvfb-run -a -s "-screen 0 640x480x24" bash "$work/shown.sh" | report "exec to frame shown, Xvfb"
bash "$work/inner.sh" headless | report "first frame, headless"
