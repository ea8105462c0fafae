// The statistics database readers on arbitrary .twb contents: values for all counties and all
// state slots, one division's values, a metric and the colour classes. Bad files must end in
// a warning, never in a read out of bounds.
//
// Input: 8 bytes of set-up, then the bytes of two database files (the first one's length in
// bytes 6..7, the rest is the second).
#include "app/data/class_breaks.h"
#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/progress.h"
#include "app/data/stats_db.h"
#include "app/views/progress_window.h"
#include "toolkit/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

static int color_of(const char *name) { return static_cast<int>(std::strlen(name)); }

static void write_bytes(const std::string &path, const uint8_t *p, size_t n)
{
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp) std::abort();
    if (n) std::fwrite(p, 1, n, fp);
    std::fclose(fp);
}

static void set_up_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    setenv("TARNWICK_HEADLESS", "1", 1);
    char tmpl[] = "/tmp/tarnwick-fuzz-db-XXXXXX";
    // The files go to a directory of their own; the working directory (where libFuzzer
    // finds its corpus by relative paths) stays as it is and receives error.log.
    if (!mkdtemp(tmpl)) std::abort();
    std::snprintf(DataPath, sizeof DataPath, "%s/", tmpl);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(DataPath, ec);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8) return 0;
    set_up_once();
    KVreset_logs();
    std::remove("error.log");  // the load trace would grow it without end
    reset_data_model();
    DataFileList = DataFileListT{};
    reset_stats_db();
    Metric = MetricState{};
    Progress = ProgressState{};
    set_color_resolver(color_of);
    set_progress_hooks(update_calcstat_window, close_calcstat_window);

    const int n_stats[2] = {1 + data[0] % 6, data[1] % 4};
    NumCounties = data[2] % 70;
    NumStates = 1 + data[2] % 51;
    const int stat = static_cast<int8_t>(data[3]);
    const int row = static_cast<int8_t>(data[4]) + NumCounties;
    const uint8_t flags = data[5];
    size_t len0 = (static_cast<size_t>(data[6]) << 8) | data[7];
    const uint8_t *body = data + 8;
    size_t rest = size - 8;
    if (len0 > rest) len0 = rest;

    for (int f = 0; f < 2; f++) {
        DataFileRec fr;
        fr.name = "fz" + std::to_string(f);
        fr.n_stats = n_stats[f];
        DataFileList.file_recs.push_back(fr);
        for (int j = 0; j < n_stats[f]; j++) {
            StatNameRec s;
            s.cntymin = (flags & 1) ? 5 : -100;
            s.cntymax = (flags & 1) ? 5 : 1000;  // a range of one value
            s.stmin = 0;
            s.stmax = 50;
            s.file_n = f;
            s.stat_n = j;
            Stats.list.push_back(s);
        }
    }
    DataFileList.n_files = 2;
    Stats.numstats = static_cast<int>(Stats.list.size());
    write_bytes(std::string(DataPath) + "fz0.twb", body, len0);
    if (!(flags & 2)) write_bytes(std::string(DataPath) + "fz1.twb", body + len0, rest - len0);
    else std::remove((std::string(DataPath) + "fz1.twb").c_str());

    allocate_data_arrays();
    initRankRec(RankRec->stats, &RankRec->n);
    initRankRec(RankRec->new_stats, &RankRec->new_n);
    initRankRec(RankRec->picks, &RankRec->pick_n);

    // The colour classes' method from the target byte's high bits (by rank also from the flag).
    const int method = (data[4] >> 4) & 3;
    set_class_method(static_cast<ClassMethodT>(method ? method : (flags & 4) ? CLASSES_BY_RANK : CLASSES_BY_VALUE));
    if (get_pick_data(CNTY, stat, CntyData.data())) {
        myqsort(NumCounties, CntyRanks.data(), CntyData.data(), RankCounties.data(), 0, nullptr);
        convertdata(CNTY, CntyData.data(), 0);
    }
    if (get_pick_data(STATE, stat, StData.data())) {
        myqsort(NUM_STATE_SLOTS, StateRanks.data(), StData.data(), RankStates.data(), 0, nullptr);
        convertdata(STATE, StData.data(), 0);
    }
    get_div_vals((flags & 8) ? STATE : CNTY, row);

    // A metric of up to three statistics, ranges and weights from the set-up bytes.
    for (int k = 0; k < 3; k++) {
        RankStatT &r = RankRec->stats[k];
        r.stat = static_cast<int8_t>(data[3] + k * 3) % (Stats.numstats + 1);
        if (r.stat < 0 || r.stat >= Stats.numstats) r.stat = -1;
        r.target = (data[4] % 16) * 10.0 - 20;
        r.weight = ((flags >> (4 + k)) & 1) ? 0.0 : 0.3 * (k + 1);
        r.min = (data[0] >> 4) / 16.0;
        r.max = 1.0 - (data[1] >> 4) / 16.0;
        if (r.stat != -1) RankRec->n++;
    }
    DivType = (flags & 0x80) ? STATE : CNTY;
    compute_metric(1);
    compute_metric(0);

    if (calcstat_window_open()) std::abort();  // every run must take its window down
    return 0;
}
