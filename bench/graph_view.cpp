// Speed of the graph view on the bundled data, headless: the whole view drawn for a county
// statistic (civilian labour force 2009: 3142 counties, 316 curve positions, the list of
// ten counties and its scroll bar), in each style.
#include "program_session.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/on_show.h"
#include "app/views/graph_view.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Puts county labour force on show as a pick does.
bool load_counties()
{
    int stat = -1;
    for (int s = 0; s < Stats.numstats; s++)
        if (std::strcmp(Stats.list[s].slabel, "Labour_force") == 0) stat = s;
    if (stat < 0 || !show_statistic(stat, CNTY)) return false;
    ListRecs[LIST_RIGHT].item_picked = stat;
    init_graph_list(CNTY);
    return true;
}

void BM_ShowGraphCounties(benchmark::State &state)
{
    char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    tw_session::start(tw_session::lay_out(root + "/tree"));
    if (!load_counties()) state.SkipWithError("Labour_force not in the bundled data");
    GraphStyle = state.range(0) ? TW_POINTS : LINE;
    for (auto _ : state) benchmark::DoNotOptimize(show_graph());
    tw_session::stop();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ShowGraphCounties)->ArgName("points")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
