#!/usr/bin/env bash
# From "Done" in the pick window to the changed map in a real window, under Xvfb: a session
# script maps county statistics again and again (Counties, "Map one statistic...", a subject,
# one of two statistics in turn, Done), and the program, run with TARNWICK_FRAME_TIMES,
# notes when it took each release and when it showed each frame. For each Done the time is
# from taking its release to showing the next frame (the X server holds the new pixels once
# the window's update returns). Median of N Dones.
#   bash bench/done_to_screen.sh [build dir] [dones]     (default: build, 41)
set -eu
dones=${2:-41}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
. "$(dirname "$0")/scratch_tree.sh"
scratch_tree "${1:-build}"
echo "introhelpdesired= false" >> "$work/app/config.kvc"
{
    echo "ticks 5"
    for i in $(seq "$dones"); do
        # Five clicks a round, the fifth on Done; the second statistic of the subject, then
        # the third, so that every Done changes the map.
        echo "click 252 10"; echo "click 220 31"; echo "click 60 74"
        if [ $((i % 2)) = 1 ]; then echo "click 300 74"; else echo "click 300 88"; fi
        echo "click 583 180"
        echo "ticks 5"
    done
    echo "end"
} > "$work/app/dones.txt"

# The same clicks made by the X server (xdotool) in a run without a script, so that they come
# the way a user's do: the program waits on the display and takes them from SDL. Control-Q
# ends it.
cat > "$work/live.sh" <<LIVE
cd "$work/app"
TARNWICK_FRAME_TIMES="$work/live_times.txt" "$prog" >/dev/null 2>&1 &
for i in \$(seq 50); do xdotool search --name . >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
click() { xdotool mousemove "\$1" "\$2" click 1; sleep 0.05; }
for i in \$(seq $dones); do
    click 252 10; click 220 31; click 60 74
    if [ \$((i % 2)) = 1 ]; then click 300 74; else click 300 88; fi
    click 583 180; sleep 0.1
done
xdotool key ctrl+q; sleep 0.5
kill \$! 2>/dev/null; wait
LIVE

# Every fifth release is a Done; its time runs to the first frame shown after it.
report() { # $1: label, $2: the times file
    awk '$1 == "release" { n++; if (n % 5 == 0) { t0 = $2; waiting = 1 } }
         $1 == "shown" && waiting { print ($2 - t0) / 1000; waiting = 0 }' "$2" |
        sort -n | awk -v label="$1" '{ t[NR] = $1 } END {
            if (NR == 0) { print label ": no Done was timed"; exit 1 }
            printf "Done to changed map, %-22s median %.2f ms  (min %.2f, max %.2f, %d Dones)\n",
                label ",", t[int((NR + 1) / 2)], t[1], t[NR], NR }'
}
echo "load average: $(uptime | sed 's/.*load average: //')"
(cd "$work/app" && TARNWICK_FRAME_TIMES="$work/times.txt" xvfb-run -a -s "-screen 0 640x480x24" \
    "$prog" --script dones.txt >/dev/null 2>&1) || { echo "the session failed"; exit 1; }
report "Xvfb, scripted clicks" "$work/times.txt"
if command -v xdotool >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 640x480x24" bash "$work/live.sh"
    report "Xvfb, X clicks" "$work/live_times.txt"
fi
