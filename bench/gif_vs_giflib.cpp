// Our GIF writer against giflib on the same full screen (a bordered map, a graph, buttons and
// text-like labels), in the same run. Prints our time and file size as ratios to giflib's.
#include "../tests/toolkit/screen_fixture.h"
#include "giflib_encoder.h"
#include "ratio_reporter.h"
#include "toolkit/file_handle.h"
#include "toolkit/gif_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::vector<unsigned char> Screen;
std::vector<unsigned char> Palette;
std::string Dir;

int screen_pixel(int x, int y) { return Screen[static_cast<size_t>(y) * tw_fixture::kWd + x]; }

void screen_rows(int left, int y, int width, unsigned char *row)
{
    std::copy_n(&Screen[static_cast<size_t>(y) * tw_fixture::kWd + left], width, row);
}

// With rows, the pixels reach our writer as they reach giflib: a row at a time.
bool encode_ours(const char *path, bool rows = false)
{
    FileHandle out = open_file(path, "wb");
    if (GIF_Create(out.get(), 640, 480, 16, 6) != KVGIF_OK) return false;
    for (int i = 0; i < 16; i++) GIF_SetColor(i, Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2]);
    if (rows) GIF_SetRowReader(screen_pixel, screen_rows);
    const bool ok = GIF_CompressImage(0, 0, -1, -1, screen_pixel) == KVGIF_OK;
    return GIF_Close() == KVGIF_OK && ok;
}

#ifdef TW_HAVE_GIFLIB
bool encode_giflib(const char *path)
{
    return tw_bench::giflib_encode(path, Palette.data(),
                                   [](int y, unsigned char *) { return &Screen[static_cast<size_t>(y) * 640]; });
}
#endif

// The encoders proper write to /dev/null: creating files costs far more than encoding on
// some file systems and would drown the difference. The file sizes come from real files.
void BM_TarnwickGif(benchmark::State &state)
{
    for (auto _ : state)
        if (!encode_ours("/dev/null")) state.SkipWithError("our GIF writer failed");
}
BENCHMARK(BM_TarnwickGif)->Unit(benchmark::kMillisecond);

void BM_TarnwickGifRows(benchmark::State &state)
{
    for (auto _ : state)
        if (!encode_ours("/dev/null", true)) state.SkipWithError("our GIF writer failed");
}
BENCHMARK(BM_TarnwickGifRows)->Unit(benchmark::kMillisecond);

#ifdef TW_HAVE_GIFLIB
void BM_Giflib(benchmark::State &state)
{
    for (auto _ : state)
        if (!encode_giflib("/dev/null")) state.SkipWithError("giflib failed");
}
BENCHMARK(BM_Giflib)->Unit(benchmark::kMillisecond);
#endif

// Writing the real file, the way a screen dump does.
void BM_TarnwickGifToFile(benchmark::State &state)
{
    const std::string path = Dir + "/ours.gif";
    for (auto _ : state)
        if (!encode_ours(path.c_str())) state.SkipWithError("our GIF writer failed");
}
BENCHMARK(BM_TarnwickGifToFile)->Unit(benchmark::kMillisecond);

#ifdef TW_HAVE_GIFLIB
void BM_GiflibToFile(benchmark::State &state)
{
    const std::string path = Dir + "/giflib.gif";
    for (auto _ : state)
        if (!encode_giflib(path.c_str())) state.SkipWithError("giflib failed");
}
BENCHMARK(BM_GiflibToFile)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Screen = tw_fixture::screen();
    Palette = tw_fixture::palette6();
    char tmpl[] = "/dev/shm/tw-gif-XXXXXX";
    char tmpl2[] = "/tmp/tw-gif-XXXXXX";
    const char *d = mkdtemp(tmpl);
    if (!d) d = mkdtemp(tmpl2);
    if (!d) return 1;
    Dir = d;

    const std::string ours_file = Dir + "/size-ours.gif", giflib_file = Dir + "/size-giflib.gif";
    encode_ours(ours_file.c_str());
#ifdef TW_HAVE_GIFLIB
    encode_giflib(giflib_file.c_str());
#endif
    const double ours_bytes = tw_bench::file_size(ours_file), giflib_bytes = tw_bench::file_size(giflib_file);

    tw_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nfile size: ours %.0f bytes", ours_bytes);
    if (giflib_bytes > 0) std::printf(", giflib %.0f bytes, ratio %.4f", giflib_bytes, ours_bytes / giflib_bytes);
    std::printf("\n");
    reporter.print_ratio("BM_TarnwickGif", "BM_Giflib", "time ours (a call a pixel) / giflib");
    reporter.print_ratio("BM_TarnwickGifRows", "BM_Giflib", "time ours (a row at a time) / giflib");
    reporter.print_ratio("BM_TarnwickGifToFile", "BM_GiflibToFile", "time ours / giflib (to a file)");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    return 0;
}
