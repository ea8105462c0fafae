// The set-rank dials' changes of what is on show, as operations of on_show: a live step, Done
// and Cancel each leave the kind, ProgramState, the ranking in force and the arrays on show
// consistent, and Cancel puts back exactly what was on show before the first live step.
#include "program_session.h"
#include "test_support.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/on_show.h"
#include "app/data/ranking_file.h"

#include <vector>

using namespace tw_session;

namespace {

class DialsOnShow : public tw_test::TempDirTest {
protected:
    void SetUp() override
    {
        tw_test::TempDirTest::SetUp();
        start(lay_out(dir_ + "/tree"));
        unemp_ = stat_index("Unemployment_rate");
        inc_ = stat_index("Income_1980");
    }
    void TearDown() override
    {
        stop();
        tw_test::TempDirTest::TearDown();
    }
    // The dials holding a ranking of stats (targets at the counties' means), nothing in force.
    void dial(const std::vector<int> &stats)
    {
        initRankRec(RankRec->new_stats, &RankRec->new_n);
        for (size_t k = 0; k < stats.size(); k++) {
            RankStatT &r = RankRec->new_stats[k];
            r.stat = stats[k];
            r.target = Stats.list[stats[k]].cntymean;
            r.weight = 50;
        }
        RankRec->new_n = static_cast<int>(stats.size());
    }
    // What the views draw of the kind on show.
    struct Shown {
        int state;
        division kind;
        std::vector<double> values;
        std::vector<int> ranks;
        double min, max;
        std::vector<unsigned char> colours;
    };
    static Shown on_show()
    {
        const ShownArrays a = shown_arrays(DivType);
        return {ProgramState, DivType, a.values, a.ranks, MinCCDBData, MaxCCDBData, CCDBColor};
    }
    static void expect_same(const Shown &x, const Shown &y)
    {
        EXPECT_EQ(x.state, y.state);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.values, y.values);
        EXPECT_EQ(x.ranks, y.ranks);
        EXPECT_EQ(x.min, y.min);
        EXPECT_EQ(x.max, y.max);
        EXPECT_EQ(x.colours, y.colours);
    }
    int unemp_ = -1, inc_ = -1;
};

// Live steps rank what the dials hold; Cancel then brings back the statistic that was on
// show (its values, ranks, range and colours), and the dials and picks start again from the
// ranking in force, unless a pick is under way.
TEST_F(DialsOnShow, CancelAfterLiveStepsPutsBackWhatWasOnShow)
{
    for (const bool picking : {false, true}) {
        SCOPED_TRACE(picking ? "pick under way" : "no pick");
        ASSERT_TRUE(show_statistic(unemp_, CNTY));
        const Shown before = on_show();
        dial({unemp_, inc_});
        ASSERT_TRUE(show_dials_ranking(CNTY, CNTY));
        EXPECT_EQ(ProgramState, METRIC_SHOWN);
        EXPECT_EQ(RankRec->n, 2);
        EXPECT_NE(CntyData, before.values);
        RankRec->new_stats[0].target = Stats.list[unemp_].cntymax;  // a second step
        ASSERT_TRUE(show_dials_ranking(CNTY, CNTY));
        RankRec->picks[0].stat = inc_;

        EXPECT_TRUE(drop_dials_ranking(CNTY, picking));
        expect_same(on_show(), before);
        EXPECT_EQ(ListRecs[LIST_RIGHT].item_shown, unemp_);
        EXPECT_EQ(RankRec->new_n, RankRec->n);
        EXPECT_EQ(RankRec->new_stats[0].stat, RankRec->stats[0].stat);
        EXPECT_EQ(RankRec->picks[0].stat, picking ? inc_ : RankRec->stats[0].stat);
        // Nothing more to put back.
        EXPECT_FALSE(drop_dials_ranking(CNTY, picking));
        expect_same(on_show(), before);
    }
}

// Done keeps the dials' ranking in force: a later Cancel has nothing to put back, and it
// ranks as the ranking opened from a file does.
TEST_F(DialsOnShow, DoneKeepsTheRankingAndCancelThenChangesNothing)
{
    ASSERT_TRUE(show_statistic(inc_, STATE));
    dial({unemp_, inc_});
    ASSERT_TRUE(show_dials_ranking(STATE, STATE));
    ASSERT_TRUE(keep_dials_ranking(STATE));
    const Shown kept = on_show();
    EXPECT_EQ(kept.state, METRIC_SHOWN);
    EXPECT_EQ(kept.kind, STATE);
    EXPECT_FALSE(drop_dials_ranking(STATE, false));
    expect_same(on_show(), kept);

    RankingDef def;
    def.kind = STATE;
    def.stats.assign(RankRec->stats.begin(), RankRec->stats.begin() + RankRec->n);
    def.full_coverage = FullCoverage;
    show_nothing();
    ASSERT_TRUE(show_ranking(def));
    expect_same(on_show(), kept);
}

// Cancel after live steps from nothing on show leaves nothing on show, of the kind given;
// dials that rank nothing change nothing.
TEST_F(DialsOnShow, CancelFromNothingAndEmptyDials)
{
    dial({});
    EXPECT_FALSE(show_dials_ranking(CNTY, NO_TYPE));
    EXPECT_FALSE(keep_dials_ranking(CNTY));
    EXPECT_EQ(ProgramState, NOTHING_SHOWN);
    EXPECT_EQ(DivType, NO_TYPE);

    dial({inc_});
    ASSERT_TRUE(show_dials_ranking(CNTY, NO_TYPE));
    EXPECT_EQ(ProgramState, METRIC_SHOWN);
    EXPECT_TRUE(drop_dials_ranking(NO_TYPE, false));
    EXPECT_EQ(ProgramState, NOTHING_SHOWN);
    EXPECT_EQ(DivType, NO_TYPE);
    EXPECT_EQ(NewDivType, NO_TYPE);
    for (unsigned char c : CCDBColor) ASSERT_EQ(c, 255);
}

// show_metric says that a metric is on show, as the other operations do; the spreadsheet's
// sorts read statistics without changing the range the scores are coloured by.
TEST_F(DialsOnShow, ShowMetricSetsProgramStateAndSortsKeepTheRange)
{
    dial({unemp_, inc_});
    RankRec->stats = RankRec->new_stats;
    RankRec->n = RankRec->new_n;
    DivType = NO_TYPE;
    EXPECT_EQ(show_metric(), 0);
    EXPECT_EQ(ProgramState, NOTHING_SHOWN);
    DivType = CNTY;
    EXPECT_EQ(show_metric(), 1);
    EXPECT_EQ(ProgramState, METRIC_SHOWN);

    const double lo = MinCCDBData, hi = MaxCCDBData;
    ASSERT_LT(lo, hi);
    ASSERT_TRUE(sort_by_target(1));
    ASSERT_TRUE(sort_by_header(2));
    EXPECT_EQ(MinCCDBData, lo);
    EXPECT_EQ(MaxCCDBData, hi);
}

}  // namespace
