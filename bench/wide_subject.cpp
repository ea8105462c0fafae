// A subject of 1,625 statistics (the width of a large Census table) beside the bundled data,
// against the bundled data alone, headless: mapping one county statistic from "Done", the
// set-rank window's "Done" for eight county statistics, one page of the spreadsheet scrolled,
// a click on the subject in the pick window, and every statistic of one county read for the
// "Show statistics" list. Each action is timed on a statistic of the wide subject and on
// one of the bundled data in the same run, and printed as a ratio. The wide subject is
// written by the program's own writers into a scratch directory, removed at the end.
#include "program_session.h"

#include "app/commands/pick_states.h"
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/data_writers.h"
#include "app/data/metric.h"
#include "app/data/stats_db.h"
#include "app/views/pick_window.h"
#include "app/views/set_rank.h"
#include "app/views/view_layout.h"
#include "ranking_actions.h"
#include "ratio_reporter.h"
#include "toolkit/lists.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int WIDE_STATS = 1625;

std::string Root;              // the scratch directory
std::string BundledApp, WideApp;
int BundledStats = 0;  // the statistics of the bundled data

void fail(const char *what)
{
    std::fprintf(stderr, "wide_subject: %s\n", what);
    std::exit(1);
}

std::string read_text(const fs::path &p)
{
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bundled data's statistics, read once before the wide subject is written: each one's
// stored integers (county rows, then state rows), dictionary line and long label.
struct Bundled {
    std::vector<std::vector<int32_t>> cells;
    std::vector<StatNameRec> stats;
    std::vector<std::string> labels;
};
Bundled read_bundled()
{
    Bundled b;
    tw_session::start(BundledApp);
    for (int s = 0; s < Stats.numstats; s++) {
        std::vector<int32_t> counties, states;
        if (!read_stat_column(CNTY, s, DB_READ_ACCUM, nullptr, counties) ||
            !read_stat_column(STATE, s, DB_READ_ACCUM, nullptr, states))
            fail("cannot read the bundled data");
        counties.insert(counties.end(), states.begin(), states.end());
        b.cells.push_back(counties);
        b.stats.push_back(Stats.list[s]);
        getlonglabel(s);
        b.labels.push_back(LongLabel);
    }
    tw_session::stop();
    return b;
}

// wide.twd and wide.twb in dir: column c holds the values of bundled statistic c mod n, so
// that an action on a column of the wide subject and the same action on the bundled
// statistic it copies differ only in the subject's width.
void write_wide_subject(const fs::path &dir, const Bundled &b)
{
    // Every county row, then the 57 state rows, as the bundled databases hold them.
    const int rows = static_cast<int>(b.cells[0].size()), n = static_cast<int>(b.cells.size());
    std::vector<int32_t> codes(static_cast<size_t>(rows) * WIDE_STATS);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < WIDE_STATS; c++) codes[static_cast<size_t>(r) * WIDE_STATS + c] = b.cells[c % n][r];
    std::vector<TwdStatRec> stats(WIDE_STATS);
    for (int c = 0; c < WIDE_STATS; c++) {
        const StatNameRec &from = b.stats[c % n];
        TwdStatRec &t = stats[c];
        char label[32];
        std::snprintf(label, sizeof label, "S1901_C%04d", c);
        t.slabel = label;
        t.cnty_use = from.county_act;
        t.st_use = from.state_act;
        auto h = [](double v) { return static_cast<int64_t>(std::llround(v * 100)); };
        t.cntymin = h(from.cntymin), t.cntymean = h(from.cntymean), t.cntymax = h(from.cntymax);
        t.stmin = h(from.stmin), t.stmean = h(from.stmean), t.stmax = h(from.stmax);
        t.is_int = from.is_int;
        t.long_label = b.labels[c % n];
    }
    if (!write_twd((dir / "wide.twd").c_str(), "wide", stats, "A generated subject of 1,625 statistics") ||
        !write_twb((dir / "wide.twb").c_str(), rows, WIDE_STATS, codes))
        fail("cannot write the wide subject");
}

// Two trees: the bundled data, and the bundled data with the wide subject as a 13th subject.
void lay_out_trees()
{
    char tmpl[] = "/tmp/tarnwick-wide-XXXXXX";
    const char *d = mkdtemp(tmpl);
    if (!d) fail("no scratch directory");
    Root = d;
    BundledApp = tw_session::lay_out(Root + "/bundled");
    const Bundled bundled = read_bundled();
    BundledStats = static_cast<int>(bundled.cells.size());

    const fs::path src = TW_SOURCE_DIR;
    const fs::path db = fs::path(Root) / "widedb";
    fs::create_directories(db);
    for (const auto &e : fs::directory_iterator(src / "data/dbase"))
        fs::create_symlink(e.path(), db / e.path().filename());
    write_wide_subject(db, bundled);
    tw_session::SessionOptions opt;
    opt.dbase_dir = db.string();
    WideApp = tw_session::lay_out(Root + "/wide", opt);
    std::string config = read_text(fs::path(WideApp) / "config.kvc");
    const std::string from = "nDataSections= 12\n";
    const size_t at = config.find(from);
    if (at == std::string::npos) fail("config.kvc names no 12 sections");
    config.replace(at, from.size(), "nDataSections= 13\n");
    const size_t last = config.rfind("DataSection= ");
    config.insert(config.find('\n', last) + 1, "DataSection= wide |Household income, 1,625 columns|\n");
    std::ofstream(fs::path(WideApp) / "config.kvc") << config;
}

int stat_named(const char *slabel)
{
    for (int s = 0; s < Stats.numstats; s++)
        if (std::strcmp(Stats.list[s].slabel, slabel) == 0) return s;
    fail("a statistic is missing");
    return -1;
}

bool wide(const benchmark::State &state) { return state.range(0) == 1; }

void start(const benchmark::State &state) { tw_session::start(wide(state) ? WideApp : BundledApp); }

// The statistics an action uses: eight of the bundled data from four subjects, or the
// columns of the wide subject that copy them, far apart in its rows.
int stat_for(const benchmark::State &state, const char *slabel, int round)
{
    const int s = stat_named(slabel);
    if (!wide(state)) return s;
    char label[32];
    std::snprintf(label, sizeof label, "S1901_C%04d", round * BundledStats + s);
    return stat_named(label);
}

std::vector<int> eight(const benchmark::State &state)
{
    std::vector<int> stats;
    for (int k = 0; k < 8; k++) stats.push_back(stat_for(state, tw_bench::EightCountyStatistics[k], 2 * k));
    return stats;
}

int one(const benchmark::State &state) { return stat_for(state, "Unemployment_rate", 8); }

void BM_MapCountyStatistic(benchmark::State &state)
{
    start(state);
    const int stat = one(state);
    for (auto _ : state) {
        PickState = PICKING_STAT;
        NewDivType = CNTY;
        ListRecs[LIST_RIGHT].item_picked = stat;
        pick_done("Done", 0, 0, 0);
        if (ProgramState != 1) state.SkipWithError("nothing mapped");
    }
    tw_session::stop();
}

void BM_RankingDoneEight(benchmark::State &state)
{
    start(state);
    tw_bench::open_county_ranking(eight(state));
    for (auto _ : state) {
        RankRec->new_stats[0].target += 0.01;  // an edit, so there is something to accept
        set_rank_done("Done", 0, 0, 0);
        if (ProgramState != 2) state.SkipWithError("nothing ranked");
    }
    tw_session::stop();
}

void BM_SpreadsheetPage(benchmark::State &state)
{
    start(state);
    tw_bench::open_county_ranking(eight(state));
    set_rank_done("Done", 0, 0, 0);
    set_views("SpMa", 0);
    KVsetcurrentnamedwindow("SpreadSheet");
    int page = 1;
    for (auto _ : state) tw_bench::scroll_spreadsheet_page(page);
    tw_session::stop();
}

// A subject clicked in the pick window opened for one county statistic: the wide one, or
// the bundled subject with the most county statistics (a full page of the list either way).
void BM_PickWindowSubjectClick(benchmark::State &state)
{
    start(state);
    int subject = 0;
    for (int f = 0; f < DataFileList.n_files; f++)
        if (subject_stat_count(f, CNTY) > subject_stat_count(subject, CNTY)) subject = f;
    tw_session::run(tw_session::choose_item("Cnty", "One"));
    if (!tw_session::shown("PickList")) state.SkipWithError("no pick window");
    for (auto _ : state) {
        PickState = PICKING_SUBJ_FOR_ONE;
        stat_subj_click(subject);
    }
    tw_session::stop();
}

// Every statistic of every subject for one county: the "Show statistics" list.
void BM_AllStatisticsOfACounty(benchmark::State &state)
{
    start(state);
    for (auto _ : state)
        if (!get_div_vals(CNTY, 1234)) state.SkipWithError("cannot read");
    state.counters["statistics"] = Stats.numstats;
    tw_session::stop();
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("TARNWICK_HEADLESS", "1", 1);
    lay_out_trees();
    const char *const names[] = {"BM_MapCountyStatistic", "BM_RankingDoneEight", "BM_SpreadsheetPage",
                                 "BM_PickWindowSubjectClick", "BM_AllStatisticsOfACounty"};
    void (*const fns[])(benchmark::State &) = {BM_MapCountyStatistic, BM_RankingDoneEight, BM_SpreadsheetPage,
                                               BM_PickWindowSubjectClick, BM_AllStatisticsOfACounty};
    for (size_t i = 0; i < 5; i++)
        benchmark::RegisterBenchmark(names[i], fns[i])->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    tw_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nwide subject (%d statistics) / bundled data, same action:\n", WIDE_STATS);
    for (const char *n : names) {
        const std::string label = std::string("  ") + (n + 3);
        reporter.print_ratio(std::string(n) + "/wide:1", std::string(n) + "/wide:0", label.c_str());
    }
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(Root, ec);
    return 0;
}
