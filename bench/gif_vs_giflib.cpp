// Our GIF writer against giflib on the same full screen (a bordered map, a graph, buttons and
// text-like labels), in the same run. Prints our time and file size as ratios to giflib's.
#include "../tests/toolkit/screen_fixture.h"
#include "toolkit/gif_writer.h"

#include <benchmark/benchmark.h>
#ifdef TW_HAVE_GIFLIB
#include <gif_lib.h>
#endif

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

double file_size(const std::string &path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0.0 : static_cast<double>(n);
}

void BM_TarnwickGif(benchmark::State &state)
{
    const std::string path = Dir + "/ours.gif";
    for (auto _ : state) {
        if (GIF_Create(path.c_str(), 640, 480, 16, 6) != KVGIF_OK) state.SkipWithError("GIF_Create failed");
        for (int i = 0; i < 16; i++) GIF_SetColor(i, Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2]);
        if (GIF_CompressImage(0, 0, -1, -1, screen_pixel) != KVGIF_OK) state.SkipWithError("compression failed");
        GIF_Close();
    }
    state.counters["bytes"] = file_size(path);
}
BENCHMARK(BM_TarnwickGif)->Unit(benchmark::kMillisecond);

#ifdef TW_HAVE_GIFLIB
void BM_Giflib(benchmark::State &state)
{
    const std::string path = Dir + "/giflib.gif";
    GifColorType colors[16];
    for (int i = 0; i < 16; i++) {
        colors[i].Red = static_cast<GifByteType>(Palette[3 * i] * 255 / 63);
        colors[i].Green = static_cast<GifByteType>(Palette[3 * i + 1] * 255 / 63);
        colors[i].Blue = static_cast<GifByteType>(Palette[3 * i + 2] * 255 / 63);
    }
    ColorMapObject *map = GifMakeMapObject(16, colors);
    for (auto _ : state) {
        int err = 0;
        GifFileType *gif = EGifOpenFileName(path.c_str(), false, &err);
        if (!gif) {
            state.SkipWithError("EGifOpenFileName failed");
            break;
        }
        EGifPutScreenDesc(gif, 640, 480, 6, 0, map);
        EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr);
        for (int y = 0; y < 480; y++) EGifPutLine(gif, &Screen[static_cast<size_t>(y) * 640], 640);
        EGifCloseFile(gif, &err);
    }
    GifFreeMapObject(map);
    state.counters["bytes"] = file_size(path);
}
BENCHMARK(BM_Giflib)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's time per iteration and file size for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double time = 0, bytes = 0;
    };
    std::map<std::string, Result> results;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_type == Run::RT_Aggregate ? r.run_name.function_name + "_" + r.aggregate_name
                                                                     : r.run_name.function_name;
            Result &res = results[name];
            res.time = r.GetAdjustedRealTime();
            const auto it = r.counters.find("bytes");
            if (it != r.counters.end()) res.bytes = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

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

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto pick = [&](const std::string &fn) -> const RatioReporter::Result * {
        for (const char *suffix : {"_median", "_mean", ""}) {
            const auto it = reporter.results.find(fn + suffix);
            if (it != reporter.results.end()) return &it->second;
        }
        return nullptr;
    };
    const auto *ours = pick("BM_TarnwickGif");
    const auto *theirs = pick("BM_Giflib");
    if (ours && theirs && theirs->time > 0 && theirs->bytes > 0)
        std::printf("\nours / giflib: time %.3f, size %.4f (%.0f bytes against %.0f)\n", ours->time / theirs->time,
                    ours->bytes / theirs->bytes, ours->bytes, theirs->bytes);
    else if (ours)
        std::printf("\ngiflib not measured: ours %.0f bytes\n", ours->bytes);
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    return 0;
}
