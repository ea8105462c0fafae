// The colour classes' methods on the bundled data, headless: natural breaks for the 3,142
// counties (the optimum alone, and the whole classing of the divisions as a change of method
// does it before drawing), on county labour force (nearly every value distinct), on the
// unemployment rate (many ties) and on 3,142 distinct values; standard deviations for
// comparison.
#include "program_session.h"

#include "app/data/class_breaks.h"
#include "app/data/data_model.h"
#include "app/data/on_show.h"
#include "app/data/stats_db.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Session {
    Session()
    {
        setenv("TARNWICK_HEADLESS", "1", 1);
        tw_session::start(tw_session::scratch_app_dir());
    }
};

void show(const char *slabel)
{
    static Session s;
    for (int i = 0; i < Stats.numstats; i++)
        if (std::strcmp(Stats.list[i].slabel, slabel) == 0) show_statistic(i, CNTY);
}

const char *const Stats_[] = {"Labour_force", "Unemployment_rate"};

void BM_NaturalBreaksOptimum(benchmark::State &state)
{
    show(Stats_[state.range(0)]);
    std::vector<double> v;
    for (double x : CntyData)
        if (x != MISSING) v.push_back(x);
    std::sort(v.begin(), v.end());
    state.SetLabel(std::string(Stats_[state.range(0)]) + ", " + std::to_string(v.size()) + " values");
    for (auto _ : state) benchmark::DoNotOptimize(natural_break_starts(v, NUM_CLASSES));
}
BENCHMARK(BM_NaturalBreaksOptimum)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 3,142 distinct values, skewed as county statistics are: the programme's worst case.
void BM_NaturalBreaksDistinct(benchmark::State &state)
{
    std::vector<double> v;
    unsigned x = 27;
    for (int i = 0; i < 3142; i++) {
        x = x * 1103515245u + 12345u;
        v.push_back(std::exp((x >> 8) % 100000 / 10000.0) + i * 1e-7);
    }
    std::sort(v.begin(), v.end());
    for (auto _ : state) benchmark::DoNotOptimize(natural_break_starts(v, NUM_CLASSES));
}
BENCHMARK(BM_NaturalBreaksDistinct)->Unit(benchmark::kMicrosecond);

void BM_ClassCounties(benchmark::State &state)
{
    show(Stats_[state.range(0) % 2]);
    set_class_method(state.range(0) < 2 ? CLASSES_NATURAL : CLASSES_STD_DEV);
    state.SetLabel(std::string(Stats_[state.range(0) % 2]) +
                   (state.range(0) < 2 ? ", natural breaks" : ", standard deviations"));
    for (auto _ : state) convert_on_show(CNTY);
    set_class_method(CLASSES_BY_VALUE);
}
BENCHMARK(BM_ClassCounties)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
