// The metric on the screen, headless on the bundled data: "Done" of the set-rank window for
// eight county statistics (read, score, rank, colour, redraw), one page of the spreadsheet
// scrolled (ten rows read through the ring and drawn), and a sort by closeness to a target.
#include "program_session.h"
#include "ranking_actions.h"

#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/views/set_rank.h"
#include "app/views/spreadsheet.h"
#include "app/views/view_layout.h"
#include "toolkit/event_loop.h"
#include "toolkit/lists.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The scratch tree is removed when the process ends.
struct Session {
    Session()
    {
        setenv("TARNWICK_HEADLESS", "1", 1);
        tw_session::start(tw_session::scratch_app_dir());
    }
};

void ensure_session()
{
    static Session s;
}

int stat_index(const char *slabel)
{
    for (int i = 0; i < Stats.numstats; i++)
        if (std::strcmp(Stats.list[i].slabel, slabel) == 0) return i;
    return 0;
}

// Eight county statistics from four subjects, means as targets, weight 100.
void open_eight()
{
    std::vector<int> stats;
    for (const char *n : tw_bench::EightCountyStatistics) stats.push_back(stat_index(n));
    tw_bench::open_county_ranking(stats);
}

void BM_SetRankDoneEightCountyStatistics(benchmark::State &state)
{
    ensure_session();
    open_eight();
    for (auto _ : state) {
        RankRec->new_stats[0].target += 0.01;  // an edit, so there is something to accept
        set_rank_done("Done", 0, 0, 0);
    }
}
BENCHMARK(BM_SetRankDoneEightCountyStatistics)->Unit(benchmark::kMillisecond);

void BM_SpreadsheetOnePageScroll(benchmark::State &state)
{
    ensure_session();
    open_eight();
    set_rank_done("Done", 0, 0, 0);
    set_views("SpMa", 0);
    KVsetcurrentnamedwindow("SpreadSheet");
    int page = 1;
    for (auto _ : state) tw_bench::scroll_spreadsheet_page(page);
}
BENCHMARK(BM_SpreadsheetOnePageScroll)->Unit(benchmark::kMicrosecond);

void BM_SpreadsheetSortByTargetCounties(benchmark::State &state)
{
    ensure_session();
    open_eight();
    set_rank_done("Done", 0, 0, 0);
    set_views("SpMa", 0);
    int x, wd;
    KVgetfieldrect("SpreadRow", &x, nullptr, &wd, nullptr, nullptr);
    int col = 1;
    for (auto _ : state) {
        col = col == 1 ? 2 : 1;
        target_drag("UserStats", x + (wd + 1) * col + 5, 5, MOUSE_CLICK);
    }
}
BENCHMARK(BM_SpreadsheetSortByTargetCounties)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
