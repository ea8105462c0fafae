// Speed of the program's own screen on the bundled data, headless: start-up to the end of
// the introduction (data, interface file, first drawing of the views and both maps), and a
// redraw of the whole "GrMa" screen.
#include "program_session.h"

#include "app/views/view_layout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_StartupToEndOfIntroduction(benchmark::State &state)
{
    const std::string dir = tw_session::scratch_app_dir();
    for (auto _ : state) tw_session::start(dir);
    tw_session::stop();
}
BENCHMARK(BM_StartupToEndOfIntroduction)->Unit(benchmark::kMillisecond);

void BM_RedrawAllGraphAndMaps(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    for (auto _ : state) benchmark::DoNotOptimize(redraw_all());
    tw_session::stop();
}
BENCHMARK(BM_RedrawAllGraphAndMaps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
