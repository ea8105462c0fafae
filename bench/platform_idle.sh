#!/usr/bin/env bash
# CPU used by an idle window over 10 s under Xvfb: the platform demo opens its window and
# then only receives its 10 ms ticks. Prints the share of one core.
#   bash bench/platform_idle.sh [build dir]     (default: build)
set -eu
build=$(cd "${1:-build}" && pwd)
demo="$build/platform_demo"
[ -x "$demo" ] || { echo "build $demo first"; exit 1; }
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<EOF
unset TARNWICK_HEADLESS
"$demo" --seconds 14 &
pid=\$!
sleep 2 # start-up and first drawing are not idle time
t0=\$(awk '{print \$1}' /proc/\$pid/schedstat)
sleep 10
t1=\$(awk '{print \$1}' /proc/\$pid/schedstat)
wait \$pid
awk -v ns=\$((t1 - t0)) 'BEGIN { printf "idle window: %.1f ms of CPU in 10 s = %.2f%% of one core\n", ns / 1e6, ns / 1e8 }'
EOF
xvfb-run -a bash "$inner"
