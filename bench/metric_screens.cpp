// The metric on the screen, headless on the bundled data: "Done" of the set-rank window for
// eight county statistics (read, score, rank, colour, redraw), one page of the spreadsheet
// scrolled (ten rows read through the ring and drawn), a sort by closeness to a target, and a
// sort by a column's header.
#include "program_session.h"
#include "ranking_actions.h"

#include "app/data/data_model.h"
#include "app/data/table_csv.h"
#include "app/data/on_show.h"
#include "app/views/set_rank.h"
#include "app/views/spread_headers.h"
#include "app/views/spreadsheet.h"
#include "app/views/view_layout.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// One step of a target dial while the dials are up over the maps: the eight statistics read,
// scored, ranked and coloured, and both maps drawn again, as one click does.
void BM_DialStepEightCountyStatistics(benchmark::State &state)
{
    ensure_session();
    open_eight();
    const StatNameRec &s = Stats.list[RankRec->new_stats[0].stat];
    int wd = 0, ht = 0, x = -1;
    KVgetdragareaspecs("SetRank", "ValOdom0", nullptr, nullptr, &wd, &ht, nullptr, nullptr);
    int ndigits = 0;
    odometer_digit_at("ValOdom", 0, 2, 12, s.cntymax, s.cntymin, 0, &ndigits);
    // The hundredths: the last digit box.
    for (int i = 0; i < wd && x < 0; i++)
        if (odometer_digit_at("ValOdom", 0, 2, 12, s.cntymax, s.cntymin, i, nullptr) == ndigits - 1) x = i + 2;
    bool up = true;
    for (auto _ : state) {
        drag_rank("ValOdom0", x, up ? 2 : ht - 2, MOUSE_CLICK);
        up = !up;
    }
    state.counters["maps_below"] = std::strcmp(LowerWin, "Map") == 0;
}
BENCHMARK(BM_DialStepEightCountyStatistics)->Unit(benchmark::kMillisecond);

// The same step with the spreadsheet below the dials: its lists built again for the new
// order and its first page of rows read and drawn.
void BM_DialStepEightCountyStatisticsSpreadsheetBelow(benchmark::State &state)
{
    ensure_session();
    open_eight();
    set_views("RaSp", 0);
    int wd = 0, ht = 0;
    KVgetdragareaspecs("SetRank", "WgtOdom0", nullptr, nullptr, &wd, &ht, nullptr, nullptr);
    bool up = false;
    for (auto _ : state) {
        drag_rank_wgt("WgtOdom0", wd - 6, up ? 2 : ht - 2, MOUSE_CLICK);  // the units digit
        up = !up;
    }
    set_views("RaMa", 0);
}
BENCHMARK(BM_DialStepEightCountyStatisticsSpreadsheetBelow)->Unit(benchmark::kMillisecond);

// "Save table as CSV..." of a ranking of eight county statistics: 3,142 rows read and written.
void BM_TableCsvEightCountyStatistics(benchmark::State &state)
{
    ensure_session();
    open_eight();
    set_rank_done("Done", 0, 0, 0);
    for (auto _ : state) {
        std::string error;
        if (!write_table_csv("bench_table.csv", &error)) state.SkipWithError(error.c_str());
    }
    std::remove("bench_table.csv");
}
BENCHMARK(BM_TableCsvEightCountyStatistics)->Unit(benchmark::kMillisecond);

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

// The eight statistics ranked and the spreadsheet on show; x and wd of its cells.
void open_sheet(int *x, int *wd)
{
    ensure_session();
    open_eight();
    set_rank_done("Done", 0, 0, 0);
    set_views("SpMa", 0);
    KVgetfieldrect("SpreadRow", x, nullptr, wd, nullptr, nullptr);
}

void BM_SpreadsheetSortByTargetCounties(benchmark::State &state)
{
    int x, wd;
    open_sheet(&x, &wd);
    int col = 1;
    for (auto _ : state) {
        col = col == 1 ? 2 : 1;
        target_drag("UserStats", x + (wd + 1) * col + 5, 5, MOUSE_CLICK);
    }
}
BENCHMARK(BM_SpreadsheetSortByTargetCounties)->Unit(benchmark::kMillisecond);

// A click on a statistic's header: its values read for the 3,142 counties, the rows sorted
// (alternately reversed) and the sheet drawn again; and the sort alone, without the drawing.
void BM_SpreadsheetHeaderSortCounties(benchmark::State &state)
{
    int x, wd;
    open_sheet(&x, &wd);
    const bool draw = state.range(0) != 0;
    state.SetLabel(draw ? "click and redraw" : "sort only");
    for (auto _ : state) {
        if (draw)
            head_drag("ColHeads", x + (wd + 1) * 2 + 5, 5, MOUSE_CLICK);
        else
            sort_by_header(2);
    }
    sort_by_header(-1);
}
BENCHMARK(BM_SpreadsheetHeaderSortCounties)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
