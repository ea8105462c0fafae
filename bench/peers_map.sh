#!/usr/bin/env bash
# A county map of one statistic (unemployment, 2009) drawn by Tarnwick and by its peers in R
# (sf, maps, ggplot2) and Python (geopandas, matplotlib) on the same kind of shapes (every
# county), as a 640x480 PNG, in the same run: the time of one drawing in a process that has
# its data loaded (median of N), and the whole process (start, load, map, save; median of
# 3). Tarnwick's drawing is "Done" to the last pixel and the screen saved (bench_picking); its
# whole process is a headless session that maps the statistic and saves the screen. A peer
# whose packages are missing is left out (bash tools/setup.sh peers installs them).
#   bash bench/peers_map.sh [build dir] [drawings]     (default: build, 5)
set -eu
n=${2:-5}
. "$(dirname "$0")/scratch_tree.sh"

have_r=0; have_py=0; py=""
if command -v Rscript >/dev/null 2>&1 &&
    Rscript -e 'suppressMessages({library(sf); library(maps); library(ggplot2)})' >/dev/null 2>&1; then have_r=1; fi
for p in python3 /usr/bin/python3; do
    if command -v "$p" >/dev/null 2>&1 && "$p" -c 'import geopandas, matplotlib' 2>/dev/null; then py=$p; have_py=1; break; fi
done
if [ $have_r = 0 ] && [ $have_py = 0 ]; then
    echo "neither R (sf, maps, ggplot2) nor Python (geopandas) is installed: no comparison"
    exit 0
fi

scratch_tree "${1:-build}"
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
ms_of() { # the command's wall time in ms
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

# The shapes and the statistic, from R's maps package; written as GeoJSON for Python.
cat > "$work/map.R" <<'R'
suppressMessages({library(sf); library(maps); library(ggplot2)})
args <- commandArgs(trailingOnly = TRUE)
n <- as.integer(args[1]); out <- args[2]
counties <- st_as_sf(map("county", plot = FALSE, fill = TRUE))
data(unemp, package = "maps"); data(county.fips, package = "maps")
counties$fips <- county.fips$fips[match(counties$ID, county.fips$polyname)]
counties$unemp <- unemp$unemp[match(counties$fips, unemp$fips)]
if (length(args) > 2) st_write(counties, args[3], quiet = TRUE)
draw <- function() {
    p <- ggplot(counties) + geom_sf(aes(fill = unemp), colour = NA) + theme_void()
    ggsave(out, p, width = 6.4, height = 4.8, dpi = 100)
}
for (i in seq_len(n)) {
    t0 <- Sys.time(); draw(); t1 <- Sys.time()
    cat(sprintf("draw %.1f\n", as.numeric(t1 - t0, units = "secs") * 1000))
}
R
cat > "$work/map.py" <<'PY'
import sys, time
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import geopandas
n, out, shapes = int(sys.argv[1]), sys.argv[2], sys.argv[3]
counties = geopandas.read_file(shapes)
def draw():
    fig, ax = plt.subplots(figsize=(6.4, 4.8), dpi=100)
    counties.plot(column="unemp", ax=ax)
    ax.set_axis_off()
    fig.savefig(out)
    plt.close(fig)
for i in range(n):
    t0 = time.perf_counter(); draw(); t1 = time.perf_counter()
    print("draw %.1f" % ((t1 - t0) * 1000))
PY

# Tarnwick: the same statistic mapped in a headless session, the screen saved as PNG.
echo "introhelpdesired= false" >> "$work/app/config.kvc"
printf 'ticks 2\nclick 252 10\nclick 220 31\nclick 60 74\nclick 300 74\nclick 583 180\nscreenshot %s\nend\n' \
    "$work/ours.png" > "$work/app/map.txt"

echo "load average: $(uptime | sed 's/.*load average: //')"
ours_draw=$("$build/bench_picking" --benchmark_filter=BM_MapCountyStatisticToPng --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_MapCountyStatisticToPng/ { f = $5 == "us" ? 0.001 : $5 == "ns" ? 1e-6 : 1; print $3 * f }')
ours_whole=$(for i in 1 2 3; do (cd "$work/app" && ms_of "$prog" --headless --script map.txt); done | median)
[ -s "$work/ours.png" ] || { echo "Tarnwick's session saved no picture"; exit 1; }
printf "%-28s drawing %8.2f ms   whole process %6d ms\n" "Tarnwick" "$ours_draw" "$ours_whole"

if [ $have_r = 1 ]; then
    r_draw=$(Rscript "$work/map.R" "$n" "$work/r.png" "$work/counties.geojson" | awk '{ print $2 }' | tail -n +2 | median)
    r_whole=$(for i in 1 2 3; do ms_of Rscript "$work/map.R" 1 "$work/r.png"; done | median)
    printf "%-28s drawing %8.1f ms   whole process %6d ms   ratio to Tarnwick: drawing %.0f, whole %.1f\n" \
        "R (sf, maps, ggplot2)" "$r_draw" "$r_whole" "$(echo "$r_draw $ours_draw" | awk '{ print $1 / $2 }')" \
        "$(echo "$r_whole $ours_whole" | awk '{ print $1 / $2 }')"
fi
if [ $have_py = 1 ]; then
    if [ ! -s "$work/counties.geojson" ]; then
        echo "Python (geopandas): the shapes come from R's maps package, which is missing"
        exit 0
    fi
    py_draw=$("$py" "$work/map.py" "$n" "$work/py.png" "$work/counties.geojson" | awk '{ print $2 }' | tail -n +2 | median)
    py_whole=$(for i in 1 2 3; do ms_of "$py" "$work/map.py" 1 "$work/py.png" "$work/counties.geojson"; done | median)
    printf "%-28s drawing %8.1f ms   whole process %6d ms   ratio to Tarnwick: drawing %.0f, whole %.1f\n" \
        "Python (geopandas)" "$py_draw" "$py_whole" "$(echo "$py_draw $ours_draw" | awk '{ print $1 / $2 }')" \
        "$(echo "$py_whole $ours_whole" | awk '{ print $1 / $2 }')"
fi
