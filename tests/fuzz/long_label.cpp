// The long-label reader on arbitrary dictionary texts: every statistic of a section of four,
// asked twice so that the kept dictionary is also rewound. A broken dictionary may end in the
// fatal "Error reading label" (caught here), never in a crash or a read out of bounds.
#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/stats_db.h"
#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Fatal {};
void throw_fatal(int) { throw Fatal{}; }

constexpr int STATS = 4;

void set_up_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    setenv("TARNWICK_HEADLESS", "1", 1);
    char tmpl[] = "/tmp/tarnwick-fuzz-label-XXXXXX";
    // The files go to a directory of their own; the working directory (where libFuzzer
    // finds its corpus by relative paths) stays as it is and receives error.log.
    if (!mkdtemp(tmpl)) std::abort();
    std::snprintf(DataPath, sizeof DataPath, "%s/", tmpl);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(DataPath, ec);
    });
    KVset_fatal_hook(throw_fatal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    set_up_once();
    KVreset_logs();
    std::remove("error.log");
    reset_data_model();
    DataFileList = DataFileListT{};
    reset_stats_db();
    KVreset_reader();

    DataFileRec fr;
    fr.name = "lab";
    fr.n_stats = STATS;
    DataFileList.file_recs.push_back(fr);
    DataFileList.n_files = 1;
    for (int j = 0; j < STATS; j++) {
        StatNameRec s;
        s.file_n = 0;
        s.stat_n = j;
        Stats.list.push_back(s);
    }
    Stats.numstats = STATS;

    FILE *fp = std::fopen((std::string(DataPath) + "lab.twd").c_str(), "wb");
    if (!fp) std::abort();
    if (size) std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    for (int round = 0; round < 2; round++) {
        for (int slot = -1; slot <= STATS; slot++) {
            try {
                getlonglabel(slot);
            } catch (const Fatal &) {
                close_long_label_file();
                KVreset_reader();
                return 0;
            }
            if (std::strlen(LongLabel) >= LABEL_LEN) std::abort();
        }
    }
    return 0;
}
