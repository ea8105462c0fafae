// A subject of 1,625 statistics (the width of a large Census table) beside the bundled data,
// against the bundled data alone, headless: mapping one county statistic from "Done", the
// set-rank window's "Done" for eight county statistics, one page of the spreadsheet scrolled,
// a click on the subject in the pick window, and every statistic of one county read for the
// "Show statistics" list. Each action is timed on a statistic of the wide subject and on
// one of the bundled data in the same run, and printed as a ratio. The wide subject is
// written by the program's own writers into a scratch directory, removed at the end.
#include "program_session.h"

#include "app/commands/pick_states.h"
#include "app/data/data_model.h"
#include "app/data/data_writers.h"
#include "app/data/metric.h"
#include "app/data/stats_db.h"
#include "app/views/set_rank.h"
#include "app/views/view_layout.h"
#include "ratio_reporter.h"
#include "toolkit/lists.h"
#include "toolkit/toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int WIDE_STATS = 1625;
constexpr int COUNTY_ROWS = 3142;  // the bundled data's counties
constexpr int STATE_SLOTS = 57;

std::string Root;              // the scratch directory
std::string BundledApp, WideApp;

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

// wide.twd and wide.twb in dir: county and state values in hundredths, one in 40 missing.
void write_wide_subject(const fs::path &dir)
{
    const int rows = COUNTY_ROWS + STATE_SLOTS;
    std::vector<int32_t> codes(static_cast<size_t>(rows) * WIDE_STATS);
    std::mt19937 rng(25);
    for (auto &c : codes) c = rng() % 40 == 0 ? TWB_MISSING : static_cast<int32_t>(rng() % 1000000);
    std::vector<bool> county_rows(rows, false), state_rows(rows, false);
    for (int r = 0; r < COUNTY_ROWS; r++) county_rows[r] = true;
    for (int r = COUNTY_ROWS + 1; r < rows; r++) state_rows[r] = true;
    std::vector<TwdStatRec> stats(WIDE_STATS);
    for (int s = 0; s < WIDE_STATS; s++) {
        TwdStatRec &t = stats[s];
        char label[32];
        std::snprintf(label, sizeof label, "S1901_C%04d", s);
        t.slabel = label;
        const TwbRange c = twb_range(codes, WIDE_STATS, s, 0, rows, &county_rows);
        const TwbRange st = twb_range(codes, WIDE_STATS, s, 0, rows, &state_rows);
        t.cnty_use = t.st_use = 1;
        t.cntymin = c.min, t.cntymean = c.mean, t.cntymax = c.max;
        t.stmin = st.min, t.stmean = st.mean, t.stmax = st.max;
        t.long_label = "Households, income item " + std::to_string(s) + ", estimate, percent, 2022";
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

    const fs::path src = TW_SOURCE_DIR;
    const fs::path db = fs::path(Root) / "widedb";
    fs::create_directories(db);
    for (const auto &e : fs::directory_iterator(src / "data/dbase"))
        fs::create_symlink(e.path(), db / e.path().filename());
    write_wide_subject(db);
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

// The statistics an action uses: eight of the bundled data from four subjects, or eight
// columns spread over the wide subject.
std::vector<int> eight(const benchmark::State &state)
{
    std::vector<int> stats;
    if (wide(state)) {
        for (int k = 0; k < 8; k++) {
            char label[32];
            std::snprintf(label, sizeof label, "S1901_C%04d", 100 + k * 200);
            stats.push_back(stat_named(label));
        }
    } else {
        for (const char *n : {"Unemployment_rate", "Labour_force", "Income_1980", "Turnout_1980", "Area_sq_mi",
                              "Latitude", "ZIP_codes", "Homes_owned_1980"})
            stats.push_back(stat_named(n));
    }
    return stats;
}

int one(const benchmark::State &state) { return wide(state) ? stat_named("S1901_C0812") : stat_named("Unemployment_rate"); }

void open_ranking(const std::vector<int> &stats)
{
    NewDivType = DivType = CNTY;
    initRankRec(RankRec->new_stats, &RankRec->new_n);
    for (size_t k = 0; k < stats.size(); k++) {
        RankStatT &r = RankRec->new_stats[k];
        r.stat = stats[k];
        r.target = Stats.list[r.stat].cntymean;
        r.weight = 100;
        r.min = 0;
        r.max = 1;
    }
    RankRec->new_n = static_cast<int>(stats.size());
    setranks(DivType, 21);
}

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
    open_ranking(eight(state));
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
    open_ranking(eight(state));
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
    tw_session::stop();
}

// The subject of the statistic mapped by BM_MapCountyStatistic, clicked in the pick window
// opened for one county statistic.
void BM_PickWindowSubjectClick(benchmark::State &state)
{
    start(state);
    const int subject = Stats.list[one(state)].file_n;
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
