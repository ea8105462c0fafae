// The data reports a long read through the progress hooks: start-up connects them to the
// progress window; without them the reads work the same and nothing is shown.
#include "program_session.h"
#include "stats_fixture.h"
#include "test_support.h"

#include "app/data/data_model.h"
#include "app/data/progress.h"
#include "app/data/stats_db.h"
#include "app/views/progress_window.h"

#include <cstdio>
#include <string>

namespace {

class DataWithoutProgress : public tw_test::StatsTest {
protected:
    void SetUp() override
    {
        tw_test::StatsTest::SetUp();
        reset_progress();  // as tools and tests of the data alone have it
    }
};

TEST_F(DataWithoutProgress, ReadsWorkAndReportToNothing)
{
    make_data_set(45, {2, 3});
    write_twb(0, tw_test::StatsTest::row_col);
    write_twb(1, tw_test::StatsTest::row_col);
    ASSERT_EQ(get_pick_data(CNTY, 4, CntyData.data()), 1);
    EXPECT_DOUBLE_EQ(CntyData[44], 44.02);  // row 44, column 2 of the second section, in hundredths
    ASSERT_EQ(get_div_vals(CNTY, 3), 1);
    EXPECT_DOUBLE_EQ(Stats.list[1].value, 3.01);
    // A read that fails half-way ends a progress that nothing shows.
    std::remove("s1.twb");
    EXPECT_EQ(get_div_vals(CNTY, 3), 0);
    EXPECT_TRUE(calcstat_calls().empty());
    EXPECT_EQ(calcstat_window_open(), 0);
}

class ProgramProgress : public tw_test::TempDirTest {
protected:
    void TearDown() override
    {
        tw_session::stop();
        tw_test::TempDirTest::TearDown();
    }
};

TEST_F(ProgramProgress, StartUpShowsTheDataReadsInTheProgressWindow)
{
    tw_session::start(tw_session::lay_out(dir_ + "/tree"));
    const int stat = tw_session::stat_index("Unemployment_rate");
    Progress = ProgressState{};
    ASSERT_EQ(get_pick_data(CNTY, stat, CntyData.data()), 1);
    const auto &calls = calcstat_calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().msgname, "GetCntyDataMsg");
    EXPECT_EQ(calls.back().numcomplete, NumCounties);
    EXPECT_TRUE(calls.back().closed);
    EXPECT_FALSE(tw_session::shown("CalcStatus"));

    // Another session of the process starts with the hooks gone until start-up again.
    tw_session::stop();
    Progress = ProgressState{};
    progress_update(0, "GetCntyDataMsg", 3);
    EXPECT_TRUE(calcstat_calls().empty());
}

}  // namespace
