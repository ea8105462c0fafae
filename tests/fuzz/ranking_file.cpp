// The reader of kept rankings (.twr) on arbitrary contents: a file that is no ranking of ours
// must be refused with a reason, and one that is read must hold only statistics of the data,
// at most eight, with targets, weights and ranges within their bounds.
#include "fuzz_support.h"
#include "../support/labour_statistics.h"

#include "app/data/metric.h"
#include "app/data/ranking_file.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string dir = fuzz::scratch_directory("ranking");
    fuzz::catch_fatal_errors();
    fuzz::reset_start_up();
    tw_test::set_up_labour_statistics();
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
