// A small data set built in memory, with its .twb files written in the test's directory.
#pragma once

#include "test_support.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/progress.h"
#include "app/data/stats_db.h"
#include "app/views/progress_window.h"
#include "toolkit/log.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw_test {

// Stored integers of a database: row (division) and column (statistic of the section).
using CellFn = std::function<int32_t(int row, int col)>;

// Colour indexes the tests expect: MapCol0..4 are 100..104, White 99, anything else 255.
inline int test_color(const char *name)
{
    static const char *const names[] = {"MapCol0", "MapCol1", "MapCol2", "MapCol3", "MapCol4"};
    for (int c = 0; c < 5; c++)
        if (std::strcmp(name, names[c]) == 0) return 100 + c;
    if (std::strcmp(name, "White") == 0) return 99;
    return 255;
}

class StatsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        reset_all();
        std::strcpy(DataPath, "./");
        set_color_resolver(test_color);
        // The progress reaches the progress window, as start-up connects them.
        set_progress_hooks(update_calcstat_window, close_calcstat_window);
    }
    void TearDown() override
    {
        reset_all();
        TempDirTest::TearDown();
    }
    static void reset_all()
    {
        reset_data_model();
        DataFileList = DataFileListT{};
        reset_stats_db();
        Metric = MetricState{};
        Progress = ProgressState{};
        reset_progress();
    }

    // counties counties, 51 states, and one section per entry of stats_per_section
    // (named s0, s1, ...), every statistic with the display range 0..100 for counties and
    // 0..1000 for states. Arrays sized as read_data sizes them.
    void make_data_set(int counties, const std::vector<int> &stats_per_section)
    {
        NumCounties = counties;
        NumStates = 51;
        DataFileList.n_files = static_cast<int>(stats_per_section.size());
        DataFileList.file_recs.clear();
        Stats.list.clear();
        for (size_t f = 0; f < stats_per_section.size(); f++) {
            DataFileRec fr;
            fr.name = "s" + std::to_string(f);
            fr.n_stats = stats_per_section[f];
            DataFileList.file_recs.push_back(fr);
            for (int j = 0; j < fr.n_stats; j++) {
                StatNameRec s;
                std::snprintf(s.slabel, sizeof s.slabel, "st%d_%d", static_cast<int>(f % 100), j % 1000);
                s.county_act = s.state_act = 1;
                s.cntymin = 0;
                s.cntymax = 100;
                s.stmin = 0;
                s.stmax = 1000;
                s.file_n = static_cast<int>(f);
                s.stat_n = j;
                Stats.list.push_back(s);
            }
        }
        Stats.numstats = static_cast<int>(Stats.list.size());
        int per_div = counties > NUM_STATE_SLOTS ? counties : NUM_STATE_SLOTS;
        CntyData.assign(counties, 0.0);
        StData.assign(NUM_STATE_SLOTS, 0.0);
        Tempcnt.assign(per_div, 0);
        CCDBColor.assign(per_div, 255);
        CntyRanks.assign(counties, 0);
        RankCounties.assign(counties, 0);
        StateRanks.assign(NUM_STATE_SLOTS, 0);
        RankStates.assign(NUM_STATE_SLOTS, 0);
        RankRec = std::make_unique<RankRecT>();
        initRankRec(RankRec->stats, &RankRec->n);
        initRankRec(RankRec->new_stats, &RankRec->new_n);
        initRankRec(RankRec->picks, &RankRec->pick_n);
    }

    // Writes section f's database with rows rows (default: every county and state slot).
    void write_twb(int f, const CellFn &cell, int rows = -1)
    {
        const DataFileRec &fr = DataFileList.file_recs[f];
        if (rows < 0) rows = NumCounties + NUM_STATE_SLOTS;
        std::string bytes;
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < fr.n_stats; c++) append_le(bytes, cell(r, c));
        write_file(fr.name + ".twb", bytes);
    }

    static void append_le(std::string &bytes, int32_t v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; b++) bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xff));
    }

    // Distinct, recognisable cells: row x 100 + column (in hundredths).
    static int32_t row_col(int row, int col) { return row * 100 + col; }

    // Metric slot k uses statistic stat with target and weight over the admitted fractions.
    void set_metric_slot(int k, int stat, double target, double weight = 0.5, double lo = 0.0,
                         double hi = 1.0)
    {
        RankStatT &r = RankRec->stats[k];
        r.stat = stat;
        r.target = target;
        r.weight = weight;
        r.min = lo;
        r.max = hi;
        RankRec->n = 0;
        for (const auto &s : RankRec->stats)
            if (s.stat != -1) RankRec->n++;
    }
};

}  // namespace tw_test
