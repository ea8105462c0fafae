#include "test_support.h"

#include "app/data/data_model.h"

#include <cstring>

namespace {

TEST(InsertCommasTest, GroupsIntegerDigitsOnly)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"1234567", "1,234,567"},
        {"-1234.56", "-1,234.56"},
        {"-123", "-123"},          // no comma after the sign
        {"-123456", "-123,456"},
        {"123", "123"},
        {"1000", "1,000"},
        {"12.34567", "12.34567"},  // digits after the point untouched
        {"1234567.1234", "1,234,567.1234"},
        {"0.5", "0.5"},
        {"", ""},
        {"-9999999", "-9,999,999"},
    };
    for (const Case &c : cases) {
        char buf[NAME_LEN + 30];
        std::strcpy(buf, c.in);
        EXPECT_EQ(insert_commas(buf), buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(InsertCommasTest, LongestNumberFits)
{
    char buf[NAME_LEN + 30];
    std::memset(buf, '9', 80);
    buf[80] = '\0';
    insert_commas(buf);
    EXPECT_EQ(std::strlen(buf), 80u + 26u);
    EXPECT_EQ(std::string(buf, 4), "99,9");
}

class DataModelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        reset_data_model();
    }
};

TEST_F(DataModelTest, PrecisionFollowsTheStatisticOnShow)
{
    Stats.numstats = 2;
    Stats.list.resize(2);
    Stats.list[1].is_int = 1;
    init_list_recs();
    // The statistic a pick under way points at never decides.
    struct Case {
        int state, shown, picked;
        const char *want;
    } cases[] = {
        {1, 1, 1, "%.0f"}, {1, 1, 0, "%.0f"}, {1, 0, 0, "%.2f"}, {1, 0, 1, "%.2f"},
        {2, 1, 1, "%.2f"},  // a metric
    };
    for (const Case &c : cases) {
        ProgramState = c.state;
        ListRecs[2].item_shown = c.shown;
        ListRecs[2].item_picked = c.picked;
        EXPECT_STREQ(get_precision(), c.want) << c.state << " " << c.shown << " " << c.picked;
    }
}

TEST_F(DataModelTest, ListRecordsStartEmptyAndAreFoundByHandle)
{
    init_list_recs();
    ASSERT_EQ(ListRecs.size(), 6u);
    for (const ListRec &r : ListRecs) {
        EXPECT_EQ(r.handle, -1);
        EXPECT_EQ(r.n_items, 0);
        EXPECT_EQ(r.slot_picked, -1);
        EXPECT_EQ(r.item_picked, 0);
        EXPECT_EQ(r.curr_page, 0);
    }
    ListRecs[3].handle = 7;
    EXPECT_EQ(find_list_rec(7), &ListRecs[3]);
    EXPECT_EQ(find_list_rec(8), nullptr);
}

}  // namespace
