#!/usr/bin/env bash
# compute_metric against numpy doing the same arithmetic, in the same run: the scores of eight
# county statistics, and the scores with the ranking and the colour classes. Needs numpy
# (Debian python3-numpy); without it says so and ends.
#   bash bench/metric_vs_numpy.sh [build dir]     (default: build)
set -eu
src=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
py=""
for p in python3 /usr/bin/python3; do
    if command -v "$p" >/dev/null 2>&1 && "$p" -c 'import numpy' 2>/dev/null; then py=$p; break; fi
done
[ -n "$py" ] || { echo "numpy is not installed (python3-numpy): no comparison"; exit 0; }
[ -x "$build/bench_stats_db" ] || { echo "build $build/bench_stats_db first"; exit 1; }

echo "load average: $(uptime | sed 's/.*load average: //')"
ours=$("$build/bench_stats_db" --benchmark_filter='BM_Metric' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ { gsub(/"/, "", $1); f = $5 == "ns" ? 0.001 : $5 == "ms" ? 1000 : 1; print $1, $3 * f }')
theirs=$("$py" "$src/metric_numpy.py" 2>/dev/null)
us() { awk -v k="$1" '$1 ~ k { print $2; exit }'; }
scores=$(echo "$ours" | us BM_MetricScoresOfEightStatistics)
ranked=$(echo "$ours" | us BM_MetricOfEightStatistics)
np_scores=$(echo "$theirs" | us numpy_scores)
np_ranked=$(echo "$theirs" | us numpy_ranked)
awk -v a="$scores" -v b="$np_scores" -v c="$ranked" -v d="$np_ranked" 'BEGIN {
    printf "scores of 8 statistics:           compute_metric(0) %7.1f us, numpy %7.1f us, ratio %.2f\n", a, b, a / b
    printf "scores, ranking, colour classes:  compute_metric(1) %7.1f us, numpy %7.1f us, ratio %.2f\n", c, d, c / d }'
