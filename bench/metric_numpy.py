"""The metric's arithmetic in numpy, on data of the shape bench_stats_db scores: 3142 counties,
eight statistics stored as integers in hundredths (one value in 50 missing), admitted ranges
from 5 % to 95 % of 0..1000, targets 100..800, weights 0.25..0.95. Prints the median time of
the scores alone and of the scores with the ranking and the five colour classes, in
microseconds, one "name value" line each (bench/metric_vs_numpy.sh reads them)."""
import sys
import timeit

import numpy as np

COUNTIES, STATS = 3142, 8
MISSING_CODE, MISSING, EXCLUDED = -900000000, -9999999.0, 1.797693e308

rng = np.random.default_rng(11)
raw = rng.integers(0, 100000, size=(STATS, COUNTIES), dtype=np.int32)
raw[rng.integers(0, 50, size=raw.shape) == 0] = MISSING_CODE
targets = [100.0 * (k + 1) for k in range(STATS)]
weights = [0.25 + 0.1 * k for k in range(STATS)]
wmax = max(weights)
lo, hi = 0 + 1000 * 0.05, 0 + 1000 * 0.95
lo_h, hi_h = np.ceil(lo * 100 - 1e-6), np.floor(hi * 100 + 1e-6)


def scores():
    data = np.zeros(COUNTIES)
    cnt = np.zeros(COUNTIES, dtype=np.int8)
    wgt = np.zeros(COUNTIES)
    for k in range(STATS):
        r = raw[k]
        target, w = targets[k], weights[k] / wmax
        far = max(hi - target, target - lo)
        present = r != MISSING_CODE
        counts = present & (data != EXCLUDED) & (r >= lo_h) & (r <= hi_h)
        dist = np.abs(target - r / 100.0) / far
        data = np.where(counts, data + w * dist, np.where(present, EXCLUDED, data))
        cnt += counts
        wgt += np.where(counts, w, 0.0)
    with np.errstate(divide="ignore", invalid="ignore", over="ignore"):
        out = np.where((cnt == 0) | (data == EXCLUDED) | ~(wgt > 0), MISSING, 1000 * data / wgt)
    return out


def ranked():
    s = scores()
    order = np.argsort(-s, kind="stable")
    ranks = np.empty(COUNTIES, dtype=np.int64)
    ranks[order] = np.arange(1, COUNTIES + 1)
    scored = s[s != MISSING]
    lo_s, hi_s = scored.min(), scored.max()
    classes = np.clip(((hi_s - s) / (hi_s - lo_s) * 4.99).astype(np.int64), 0, 4)
    return ranks, np.where(s == MISSING, -1, classes)


def median_us(fn, number=200, repeat=15):
    times = timeit.repeat(fn, number=number, repeat=repeat)
    return sorted(times)[len(times) // 2] / number * 1e6


print("numpy_scores %.2f" % median_us(scores))
print("numpy_ranked %.2f" % median_us(ranked))
print("numpy %s" % np.__version__, file=sys.stderr)
