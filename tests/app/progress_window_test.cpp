#include "app/views/progress_window.h"

#include <gtest/gtest.h>

namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Progress = ProgressState{}; }
    void TearDown() override { Progress = ProgressState{}; }
};

TEST_F(ProgressWindowTest, BarWidthIsTheTruncatedShareOfTheField)
{
    struct {
        int numcomplete, total, wd, barwd;
    } cases[] = {
        {1, 3141, 200, 0},   {21, 3141, 200, 1},  {1571, 3141, 200, 100}, {3141, 3141, 200, 200},
        {1, 3, 100, 33},     {2, 3, 100, 66},     {57, 57, 181, 181},     {0, 57, 181, 0},
        {5, 0, 100, 0},      {9, 8, 100, 100},    {-1, 8, 100, 0},        {4, 8, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calcstat_bar_width(c.numcomplete, c.total, c.wd), c.barwd)
            << c.numcomplete << "/" << c.total << " of " << c.wd;
}

TEST_F(ProgressWindowTest, OpensAdvancesAndClosesAtTheTotal)
{
    update_calcstat_window(0, "GetCntyDataMsg", 3);
    EXPECT_EQ(calcstat_window_open(), 1);
    update_calcstat_window(1, nullptr, 3);
    update_calcstat_window(2, nullptr, 3);
    EXPECT_EQ(calcstat_window_open(), 1);
    update_calcstat_window(3, nullptr, 3);
    EXPECT_EQ(calcstat_window_open(), 0);
    const auto &calls = calcstat_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].msgname, "GetCntyDataMsg");
    EXPECT_EQ(calls[2].numcomplete, 2);
    EXPECT_FALSE(calls[2].closed);
    EXPECT_TRUE(calls[3].closed);

    // Opening again starts a fresh record; closing a window that is up removes it once.
    update_calcstat_window(0, "RankingMsg", 0);
    EXPECT_EQ(calcstat_calls().size(), 1u);
    close_calcstat_window();
    close_calcstat_window();
    EXPECT_EQ(calcstat_window_open(), 0);
    EXPECT_EQ(calcstat_calls().size(), 2u);
    EXPECT_TRUE(calcstat_calls().back().closed);
}

}  // namespace
