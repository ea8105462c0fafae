// Reading statistics, scoring a metric and the ranking sort, at the size of the bundled
// data set: 3142 counties, sections of 20 statistics.
#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/progress.h"
#include "app/data/stats_db.h"
#include "app/views/progress_window.h"
#include "toolkit/log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int COUNTIES = 3142;
constexpr int STATS_PER_SECTION = 20;
constexpr int SECTIONS = 2;

// A data set in a fresh directory, which also becomes the working directory (error.log).
struct BenchData {
    std::string dir;
    BenchData()
    {
        setenv("TARNWICK_HEADLESS", "1", 1);
        char tmpl[] = "/tmp/tarnwick-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        std::snprintf(DataPath, sizeof DataPath, "%s/", dir.c_str());

        reset_data_model();
        DataFileList = DataFileListT{};
        // The reads report to the progress window as in the program (no interface: the
        // calls are recorded, nothing is drawn).
        set_progress_hooks(update_calcstat_window, close_calcstat_window);
        NumCounties = COUNTIES;
        NumStates = 51;
        std::mt19937 rng(11);
        for (int f = 0; f < SECTIONS; f++) {
            DataFileRec fr;
            fr.name = "sect" + std::to_string(f);
            fr.n_stats = STATS_PER_SECTION;
            DataFileList.file_recs.push_back(fr);
            for (int j = 0; j < STATS_PER_SECTION; j++) {
                StatNameRec s;
                s.cntymin = 0;
                s.cntymax = 1000;
                s.stmin = 0;
                s.stmax = 1000;
                s.file_n = f;
                s.stat_n = j;
                Stats.list.push_back(s);
            }
            std::string bytes;
            for (int r = 0; r < COUNTIES + NUM_STATE_SLOTS; r++)
                for (int c = 0; c < STATS_PER_SECTION; c++) {
                    uint32_t v = rng() % 50 == 0 ? static_cast<uint32_t>(-900000000) : rng() % 100000;
                    for (int b = 0; b < 4; b++) bytes.push_back(static_cast<char>(v >> (8 * b)));
                }
            FILE *fp = std::fopen((DataPath + fr.name + ".twb").c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), fp);
            std::fclose(fp);
        }
        DataFileList.n_files = SECTIONS;
        Stats.numstats = static_cast<int>(Stats.list.size());
        allocate_data_arrays();
        initRankRec(RankRec->stats, &RankRec->n);
        initRankRec(RankRec->new_stats, &RankRec->new_n);
        initRankRec(RankRec->picks, &RankRec->pick_n);
    }
    ~BenchData()
    {
        KVreset_logs();
        std::error_code ec;
        std::filesystem::current_path("/tmp");
        std::filesystem::remove_all(dir, ec);
    }
};

BenchData &data()
{
    static BenchData d;
    return d;
}

// The trace line of every load would otherwise grow error.log without end.
void fresh_log()
{
    KVreset_logs();
    std::remove("error.log");
}

void BM_LoadCountyStatistic(benchmark::State &state)
{
    data();
    force_positioned_reads(static_cast<int>(state.range(0)));
    int stat = 27;  // second section, column 7
    for (auto _ : state) {
        if (!get_pick_data(CNTY, stat, CntyData.data())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(CntyData.data());
        state.PauseTiming();
        fresh_log();
        state.ResumeTiming();
    }
    force_positioned_reads(0);
    state.SetLabel(state.range(0) ? "positioned reads" : "one read");
}
BENCHMARK(BM_LoadCountyStatistic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DivisionValues(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        if (!get_div_vals(CNTY, 1234)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(Stats.list.data());
    }
}
BENCHMARK(BM_DivisionValues)->Unit(benchmark::kMicrosecond);

// Eight statistics spread over both sections; bench/metric_numpy.py does the same
// arithmetic on data of the same shape.
void set_eight_statistics()
{
    data();
    DivType = CNTY;
    for (int k = 0; k < MAX_METRIC_STATS; k++) {
        RankStatT &r = RankRec->stats[k];
        r.stat = k * 5;
        r.target = 100.0 * (k + 1);
        r.weight = 0.25 + 0.1 * k;
        r.min = 0.05;
        r.max = 0.95;
    }
    RankRec->n = MAX_METRIC_STATS;
}

// compute_metric with the ranking and the colour classes.
void BM_MetricOfEightStatistics(benchmark::State &state)
{
    set_eight_statistics();
    for (auto _ : state) {
        if (!compute_metric(1)) state.SkipWithError("metric failed");
        benchmark::DoNotOptimize(CntyRanks.data());
    }
}
BENCHMARK(BM_MetricOfEightStatistics)->Unit(benchmark::kMicrosecond);

// The scores alone.
void BM_MetricScoresOfEightStatistics(benchmark::State &state)
{
    set_eight_statistics();
    for (auto _ : state) {
        if (!compute_metric(0)) state.SkipWithError("metric failed");
        benchmark::DoNotOptimize(CntyData.data());
    }
}
BENCHMARK(BM_MetricScoresOfEightStatistics)->Unit(benchmark::kMicrosecond);

enum KeyKind { RANDOM, SORTED, ALL_EQUAL };

void BM_SortCounties(benchmark::State &state)
{
    std::vector<double> keys(COUNTIES);
    std::mt19937 rng(5);
    for (auto &k : keys) k = std::uniform_real_distribution<double>(0, 1e5)(rng);
    switch (state.range(0)) {
    case SORTED: std::sort(keys.begin(), keys.end()); break;
    case ALL_EQUAL: std::fill(keys.begin(), keys.end(), 42.0); break;
    default: break;
    }
    std::vector<int> finalrank(COUNTIES), rankarray(COUNTIES);
    int order = static_cast<int>(state.range(1));
    for (auto _ : state) {
        myqsort(COUNTIES, finalrank.data(), keys.data(), rankarray.data(), order, nullptr);
        benchmark::DoNotOptimize(finalrank.data());
    }
    static const char *const kinds[] = {"random", "sorted", "all equal"};
    state.SetLabel(std::string(kinds[state.range(0)]) + (order ? ", descending" : ", ascending"));
}
BENCHMARK(BM_SortCounties)
    ->Args({RANDOM, 0})
    ->Args({SORTED, 0})
    ->Args({SORTED, 1})
    ->Args({ALL_EQUAL, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
