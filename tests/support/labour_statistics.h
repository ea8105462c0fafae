// A data set of one section, "labour", for the readers of kept rankings: Unemployment_rate
// with county and state values (their ranges apart), Labour_force with county values only.
// Header-only, so the fuzz targets, which do not link the test support, share it too.
#pragma once

#include "app/data/config.h"
#include "app/data/data_model.h"

#include <cstdio>

namespace tw_test {

inline void set_up_labour_statistics()
{
    reset_data_model();
    Config = ConfigState{};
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
        r.stat_n = s;
        r.county_act = 1;
        r.state_act = s == 0;
        r.cntymin = 1.2 * (s + 1);
        r.cntymean = 8.75 * (s + 1);
        r.cntymax = 30.1 * (s + 1);
        r.stmin = 2;
        r.stmean = 5;
        r.stmax = 9;
    }
}

}  // namespace tw_test
