// Decoding map pictures row by row as the map drawing does: the state map's size (300 x 180)
// and the county map's (1056 x 633), each written by the picture writer from a synthetic map
// of county patches, then read one whole row per KVgetfilepixel call.
#include "toolkit/picture_file.h"
#include "toolkit/picture_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each benchmark paints a synthetic map, saves it under the temporary directory and opens it once,
// all before its timed loop, so only the KVgetfilepixel calls are measured, by whole rows or by
// single pixels. This path is shared by all of them: main sets it before running the benchmarks
// and removes the directory afterwards.
std::string Dir;

// Counties as jittered-grid cells of about cell x cell pixels (values 1..), background 0
// outside an oval coast, and five legend boxes of the fixed class values.
std::vector<uint16_t> map_picture(int rows, int cols, int cell)
{
    // The spare cells cover the right and bottom edges: 300 x 180 with cell 5 gives 62 x 38 cells.
    const int gw = cols / cell + 2, gh = rows / cell + 2;
    std::vector<int> sx(gw * gh), sy(gw * gh);
    uint32_t s = 99;
    // Unsigned wraparound is intended, and the shift drops the weak low bits. The fixed seed gives
    // the same map each time.
    auto rnd = [&s](int n) { return static_cast<int>(((s = s * 1664525u + 1013904223u) >> 8) % n); };
    for (int gy = 0; gy < gh; gy++)
        for (int gx = 0; gx < gw; gx++) {
            sx[gy * gw + gx] = gx * cell + rnd(cell);
            sy[gy * gw + gx] = gy * cell + rnd(cell);
        }
    std::vector<uint16_t> px(static_cast<size_t>(rows) * cols, 0);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            const long dx = x - cols / 2, dy = y - rows / 2;
            // Divided through, this is (dx/cols)² + 1.5 (dy/rows)² > 1/5. At 300 x 180 the land
            // reaches 134 pixels sideways and 65 up or down from the centre. The products pass 32
            // bits, so long must be 64 bits wide.
            if (dx * dx * rows * rows + dy * dy * cols * cols * 3 / 2 > static_cast<long>(rows) * rows * cols * cols / 5)
                continue;
            int best = 0;
            long bestd = 1L << 40;
            // Each seed stays inside its own cell, so searching the 3 x 3 cells around the pixel
            // is enough for compact patches without scanning the whole grid.
            for (int gy = y / cell - 1; gy <= y / cell + 1; gy++)
                for (int gx = x / cell - 1; gx <= x / cell + 1; gx++) {
                    if (gx < 0 || gy < 0 || gx >= gw || gy >= gh) continue;
                    const long ex = sx[gy * gw + gx] - x, ey = sy[gy * gw + gx] - y;
                    if (ex * ex + ey * ey < bestd) bestd = ex * ex + ey * ey, best = gy * gw + gx;
                }
            // Adding 1 keeps 0 for the background, and the remainder keeps patches at 3142 or
            // less, below the legend values.
            px[static_cast<size_t>(y) * cols + x] = static_cast<uint16_t>(1 + best % 3142);
        }
    // Drawn last, over whatever is there. Box 2 covers columns 50 to 63 with value 3245.
    for (int i = 0; i < 5; i++)
        for (int y = rows - 20; y < rows - 8; y++)
            for (int x = 10 + 20 * i; x < 24 + 20 * i; x++) px[static_cast<size_t>(y) * cols + x] = static_cast<uint16_t>(3243 + i);
    return px;
}

std::string write_map(int rows, int cols, int cell)
{
    // The width in the name keeps the two map sizes in separate files.
    const std::string path = Dir + "/map" + std::to_string(cols) + ".pic";
    const auto px = map_picture(rows, cols, cell);
    if (!KVwritepicture(path.c_str(), rows, cols, px.data(), 0)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return path;
}

void decode_rows(benchmark::State &state, int rows, int cols, int cell)
{
    const std::string path = write_map(rows, cols, cell);
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        state.SkipWithError("cannot open the picture");
        return;
    }
    // Allocated once, outside the timed loop.
    std::vector<uint16_t> row(cols);
    for (auto _ : state) {
        for (int y = 0; y < rows; y++) {
            KVgetfilepixel(fp, 0, y, row.data(), cols);
            benchmark::DoNotOptimize(row.data());
        }
    }
    std::fclose(fp);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    // The library divides the total rows read by the elapsed time.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_StateMapRows(benchmark::State &state) { decode_rows(state, 180, 300, 5); }
BENCHMARK(BM_StateMapRows)->Unit(benchmark::kMillisecond);

void BM_CountyMapRows(benchmark::State &state) { decode_rows(state, 633, 1056, 18); }
BENCHMARK(BM_CountyMapRows)->Unit(benchmark::kMillisecond);

// The pointer readouts: one pixel per call, anywhere on the county map.
void BM_CountyMapSinglePixels(benchmark::State &state)
{
    const std::string path = write_map(633, 1056, 18);
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        state.SkipWithError("cannot open the picture");
        return;
    }
    uint16_t v;
    int i = 0;
    for (auto _ : state) {
        // Successive reads land far apart, at (0, 0), (397, 211), (794, 422), (135, 0), so no two
        // calls in a row share a picture row.
        KVgetfilepixel(fp, (i * 397) % 1056, (i * 211) % 633, &v, 1);
        benchmark::DoNotOptimize(v);
        i++;
    }
    std::fclose(fp);
}
BENCHMARK(BM_CountyMapSinglePixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/tw-pic-XXXXXX";
    const char *d = mkdtemp(tmpl);
    if (!d) return 1;
    Dir = d;
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    return 0;
}
