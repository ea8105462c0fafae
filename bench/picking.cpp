// Speed of picking and the maps under the pointer on the bundled data, headless: mapping a
// county statistic from "Done" until both maps and the graph are drawn (and with the screen
// saved as PNG), one readout under the pointer on each map, opening the county list of the
// state with most counties, and the places matched by a name as "Find a place..." matches it
// at each key.
#include "program_session.h"

#include "app/commands/pick_states.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/place_names.h"
#include "app/views/map_drawing.h"
#include "app/views/map_view.h"
#include "app/views/pick_window.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

int stat_named(const char *slabel)
{
    for (int s = 0; s < Stats.numstats; s++)
        if (std::strcmp(Stats.list[s].slabel, slabel) == 0) return s;
    return -1;
}

// "Done" in the window picking one county statistic, with stat picked.
int done_with(int stat)
{
    PickState = PICKING_STAT;
    NewDivType = CNTY;
    ListRecs[LIST_RIGHT].item_picked = stat;
    return pick_done("Done", 0, 0, 0);
}

void BM_MapCountyStatisticFromDone(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    const int stat = stat_named("Unemployment_rate");
    if (stat < 0) state.SkipWithError("Unemployment_rate not in the bundled data");
    for (auto _ : state) {
        done_with(stat);
        if (ProgramState != 1) state.SkipWithError("nothing mapped");
    }
    tw_session::stop();
}
BENCHMARK(BM_MapCountyStatisticFromDone)->Unit(benchmark::kMillisecond);

// The same, and the screen saved as a PNG (in the scratch tree): a drawing as the peers of
// bench/peers_map.sh make one.
void BM_MapCountyStatisticToPng(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    const int stat = stat_named("Unemployment_rate");
    if (stat < 0) state.SkipWithError("Unemployment_rate not in the bundled data");
    for (auto _ : state) {
        done_with(stat);
        if (!tw_session::save_png("map.png")) state.SkipWithError("no PNG");
    }
    tw_session::stop();
}
BENCHMARK(BM_MapCountyStatisticToPng)->Unit(benchmark::kMillisecond);

// Two points on map `which` (0 state, 1 county) over different divisions; each readout
// alternates between them, so every call reads a pixel and writes name, value and rank.
void BM_ReadoutUnderPointer(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    done_with(stat_named("Unemployment_rate"));
    const bool county = state.range(0) == 1;
    // Two places far apart: west and east of the part on show.
    int x[2] = {20, 260}, y[2] = {90, 90};
    auto handler = county ? drag_cnty_map : drag_st_map;
    int i = 0;
    for (auto _ : state) {
        handler("", x[i], y[i], MOUSE_INSIDE);
        i ^= 1;
    }
    tw_session::stop();
}
BENCHMARK(BM_ReadoutUnderPointer)->ArgName("county_map")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OpenCountyListOfLargestState(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    cnty_list("List", 0, 0, 0);
    int largest = 0, slot = 0;
    for (int i = 0; i < NumStates; i++) {
        int s = getstate(i);
        int n = State[s + 1].fipsstart - State[s].fipsstart;
        if (n > largest) {
            largest = n;
            slot = i;
        }
    }
    for (auto _ : state) state_pick_click(slot);
    state.counters["counties"] = ListRecs[LIST_RIGHT].n_items;
    tw_session::stop();
}
BENCHMARK(BM_OpenCountyListOfLargestState)->Unit(benchmark::kMicrosecond);

// Every place matched against a name typed so far: one key's work in "Find a place...".
void BM_MatchPlaces(benchmark::State &state)
{
    tw_session::start(tw_session::scratch_app_dir());
    const char *typed[] = {"l", "cook il", "los angeles"};
    const char *name = typed[state.range(0)];
    int total = 0;
    for (auto _ : state) benchmark::DoNotOptimize(match_places(name, 100, &total));
    state.SetLabel(name);
    state.counters["matches"] = total;
    tw_session::stop();
}
BENCHMARK(BM_MatchPlaces)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
