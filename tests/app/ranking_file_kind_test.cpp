// A kept ranking's statistics are taken for the kind of place it names: which statistics
// have values for that kind, and the range their targets are kept within. A file whose kind
// comes after a statistic (written by hand, or damaged) is refused, rather than read with
// the statistics taken for another kind than the one it ends with.
#include "labour_statistics.h"
#include "test_support.h"

#include "app/data/metric.h"
#include "app/data/ranking_file.h"

#include <string>

namespace {

class RankingFileKind : public tw_test::TempDirTest {
protected:
    void SetUp() override
    {
        tw_test::TempDirTest::SetUp();
        tw_test::set_up_labour_statistics();
    }
};

TEST_F(RankingFileKind, StatisticsAreTakenForTheKindNamedBeforeThem)
{
    const std::string head = "database= TW_ranking\n";
    const std::string rate = "statistic= labour Unemployment_rate\n  target= 1\n";
    const std::string force = "statistic= labour Labour_force\n";
    struct Case {
        const char *what;
        std::string text;
        bool ok;
        double target;  // of Unemployment_rate, when read
        size_t taken;   // statistics taken, when read; the others are left out
    } cases[] = {
        {"states: the state range", head + "kind= states\n" + rate + force, true, 2, 1},
        {"counties: the county range", head + "kind= counties\n" + rate + force, true, 1.2, 2},
        {"the kind after the statistics", head + rate + force + "kind= states\n", false, 0, 0},
        {"the kind changed after them", head + "kind= counties\n" + rate + force + "kind= states\n",
         false, 0, 0},
        {"no kind before them", head + rate, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tw_test::write_file("case.twr", c.text);
        RankingDef def;
        std::string error;
        ASSERT_EQ(read_ranking_file("case.twr", &def, &error), c.ok ? 1 : 0) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("kind= must come before the statistics"), std::string::npos)
                << error;
            continue;
        }
        ASSERT_EQ(def.stats.size(), c.taken);
        EXPECT_EQ(def.missing.size(), 2 - c.taken);
        EXPECT_EQ(def.stats[0].stat, 0);
        EXPECT_DOUBLE_EQ(def.stats[0].target, c.target);
    }
}

}  // namespace
