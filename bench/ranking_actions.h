// A ranking as the benchmarks time it, on a session started by tw_session: statistics in the
// set-rank window, and the spreadsheet paged.
#pragma once

#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/views/set_rank.h"
#include "toolkit/lists.h"

#include <vector>

namespace tw_bench {

// Eight county statistics from four subjects of the bundled data.
inline const char *const EightCountyStatistics[] = {"Unemployment_rate", "Labour_force", "Income_1980",
                                                    "Turnout_1980",      "Area_sq_mi",   "Latitude",
                                                    "ZIP_codes",         "Homes_owned_1980"};

// The set-rank window opened for a county ranking of stats: their county means as targets,
// weight 100, the whole range admitted.
inline void open_county_ranking(const std::vector<int> &stats)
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

// The spreadsheet's next page of ten rows (the first again after the last), both lists.
inline void scroll_spreadsheet_page(int &page)
{
    page += 10;
    if (page > ListRecs[5].n_items - 9) page = 1;
    ListRecs[4].curr_page = ListRecs[5].curr_page = page;
    KVlistpage(ListRecs[4].handle, page);
    KVlistpage(ListRecs[5].handle, page);
}

}  // namespace tw_bench
