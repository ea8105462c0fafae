// Speed of the program's own screen on the bundled data, headless: start-up to the end of
// the introduction (data, interface file, first drawing of the views and both maps), and a
// redraw of the whole "GrMa" screen.
#include "program_session.h"

#include "app/views/view_layout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string app_dir()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
        const std::string root = mkdtemp(tmpl);
        static std::string cleanup = root;
        std::atexit([] { std::filesystem::remove_all(cleanup); });
        dir = tw_session::lay_out(root + "/tree");
    }
    return dir;
}

void BM_StartupToEndOfIntroduction(benchmark::State &state)
{
    const std::string dir = app_dir();
    for (auto _ : state) tw_session::start(dir);
    tw_session::stop();
}
BENCHMARK(BM_StartupToEndOfIntroduction)->Unit(benchmark::kMillisecond);

void BM_RedrawAllGraphAndMaps(benchmark::State &state)
{
    tw_session::start(app_dir());
    for (auto _ : state) benchmark::DoNotOptimize(redraw_all());
    tw_session::stop();
}
BENCHMARK(BM_RedrawAllGraphAndMaps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
