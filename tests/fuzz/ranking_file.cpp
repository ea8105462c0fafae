// The reader of kept rankings (.twr) on arbitrary contents: a file that is no ranking of ours
// must be refused with a reason, and one that is read must hold only statistics of the data,
// at most eight, with targets, weights and ranges within their bounds.
#include "fuzz_support.h"

#include "app/data/metric.h"
#include "app/data/ranking_file.h"

#include <cstdint>
#include <cstring>
#include <string>

static void set_up_data()
{
    DataSet = DataSetState{};
    OnShow = OnShowState{};
    Picker = PickingState{};
    DataFileList = DataFileListT{};
    DataFileList.n_files = 1;
    DataFileRec sec;
    sec.name = "labour";
    sec.n_stats = 2;
    DataFileList.file_recs.push_back(sec);
    Stats.numstats = 2;
    Stats.list.assign(2, StatNameRec{});
    const char *names[] = {"Unemployment_rate", "Labour_force"};
    for (int s = 0; s < 2; s++) {
        StatNameRec &r = Stats.list[s];
        std::snprintf(r.slabel, sizeof r.slabel, "%s", names[s]);
        r.county_act = 1;
        r.state_act = s == 0;
        r.cntymin = 1.2 * (s + 1);
        r.cntymean = 8.75 * (s + 1);
        r.cntymax = 30.1 * (s + 1);
        r.stmin = 2;
        r.stmean = 5;
        r.stmax = 9;
        r.stat_n = s;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string dir = fuzz::scratch_directory("ranking");
    fuzz::catch_fatal_errors();
    fuzz::reset_start_up();
    set_up_data();
    const std::string path = dir + "case.twr";
    fuzz::write_bytes(path, data, size);
    RankingDef def;
    std::string error;
    try {
        if (!read_ranking_file(path.c_str(), &def, &error)) {
            if (error.empty()) __builtin_trap();
            return 0;
        }
    } catch (const fuzz::Fatal &) {
        __builtin_trap();  // a bad ranking is never fatal
    }
    if (def.kind != CNTY && def.kind != STATE) __builtin_trap();
    if (def.stats.size() > MAX_METRIC_STATS) __builtin_trap();
    for (const RankStatT &r : def.stats) {
        if (r.stat < 0 || r.stat >= Stats.numstats) __builtin_trap();
        const StatNameRec &s = Stats.list[r.stat];
        const double lo = def.kind == STATE ? s.stmin : s.cntymin, hi = def.kind == STATE ? s.stmax : s.cntymax;
        if (!(r.target >= lo && r.target <= hi)) __builtin_trap();
        if (!(r.weight >= 0 && r.weight <= 100)) __builtin_trap();
        if (!(r.min >= 0 && r.min <= r.max && r.max <= 1)) __builtin_trap();
    }
    return 0;
}
