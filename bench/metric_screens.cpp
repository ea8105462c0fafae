// The metric on the screen, headless on the bundled data: "Done" of the set-rank window for
// eight county statistics (read, score, rank, colour, redraw), one page of the spreadsheet
// scrolled (ten rows read through the ring and drawn), a sort by closeness to a target, and a
// sort by a column's header.
#include "program_session.h"

#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/on_show.h"
#include "app/views/set_rank.h"
#include "app/views/spread_headers.h"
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
    const char *names[] = {"Unemployment_rate", "Labour_force", "Income_1980", "Turnout_1980",
                           "Area_sq_mi", "Latitude", "ZIP_codes", "Homes_owned_1980"};
    NewDivType = DivType = CNTY;
    initRankRec(RankRec->new_stats, &RankRec->new_n);
    for (int k = 0; k < 8; k++) {
        RankStatT &r = RankRec->new_stats[k];
        r.stat = stat_index(names[k]);
        r.target = Stats.list[r.stat].cntymean;
        r.weight = 100;
        r.min = 0;
        r.max = 1;
    }
    RankRec->new_n = 8;
    setranks(DivType, 21);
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
    for (auto _ : state) {
        page += 10;
        if (page > ListRecs[5].n_items - 9) page = 1;
        ListRecs[4].curr_page = ListRecs[5].curr_page = page;
        KVlistpage(ListRecs[4].handle, page);
        KVlistpage(ListRecs[5].handle, page);
    }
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
