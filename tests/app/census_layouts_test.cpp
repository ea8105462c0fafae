// The Census Bureau's downloads as users have them, imported on the bundled geography: one
// small file per layout, each checked by value for named places, then loaded as the next
// start loads it and checked as --check-data checks it.
#include "app/data/csv_import.h"

#include "app/data/config.h"
#include "app/data/data_check.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/data_writers.h"
#include "app/data/stats_db.h"
#include "import_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using tw_test::read_file;
using tw_test::write_file;

constexpr int32_t MISSING_CODE = TWB_MISSING;

class CensusLayoutsTest : public tw_test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        load_bundled_geography();
    }
    static std::string fixture(const char *name) { return tw_test::source_dir() + "/tests/fixtures/import/" + name; }
    static int row_of_county(int fips)
    {
        for (int i = 0; i < NumCounties; i++)
            if (County[i].fips == fips) return i;
        return -1;
    }
    // Statistic k of the section (x 100), MISSING_CODE, or INT32_MIN for no such row.
    static int32_t county(const ImportResult &r, int fips, int k = 0)
    {
        return stored(r.section, r.n_stats, row_of_county(fips), k);
    }
    static int32_t state(const ImportResult &r, int code, int k = 0)
    {
        return stored(r.section, r.n_stats, NumCounties + code, k);
    }
    static std::string twd(const ImportResult &r) { return read_file(std::string(DataPath) + r.section + ".twd"); }
    static bool has(const std::vector<std::string> &v, const std::string &s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static std::string joined(const std::vector<std::string> &v)
    {
        std::string s;
        for (const std::string &x : v) s += x + "\n";
        return s;
    }
    ImportResult import(const char *name, const char *subject, bool with_moe = false)
    {
        ImportOptions o;
        o.csv_path = fixture(name);
        o.subject = subject;
        o.with_moe = with_moe;
        ImportResult r;
        std::string error;
        EXPECT_EQ(import_csv(o, &r, &error), 1) << name << ": " << error;
        return r;
    }
    // The next start loads the subject, and its database has the size of its dictionary.
    static void loads_and_checks()
    {
        ASSERT_FALSE(tw_test::runs_fatal([] { load(); }));
        std::FILE *out = std::tmpfile();
        EXPECT_EQ(check_databases(out), 0);
        std::fclose(out);
    }
};

// data.census.gov 2019-2022: the description row's first cell is "id", which is no Idaho.
TEST_F(CensusLayoutsTest, DescriptionRowWithIdOfDataCensusGov)
{
    ImportResult r = import("census_2020_id.csv", "Income 2020");
    EXPECT_EQ(r.n_stats, 1);
    EXPECT_EQ(r.n_counties, 4);
    EXPECT_EQ(r.n_states, 0);
    EXPECT_EQ(county(r, 1001), 5798200);   // Autauga
    EXPECT_EQ(county(r, 16001), 7194200);  // Ada, Idaho
    EXPECT_EQ(county(r, 35013), 4402400);  // Dona Ana
    EXPECT_EQ(county(r, 2158), MISSING_CODE);  // Kusilvak: -666666666
    EXPECT_EQ(state(r, 16), MISSING_CODE);
    EXPECT_NE(twd(r).find(" Estimate: Median household income in the past 12 months (in 2020 "
                          "inflation-adjusted dollars)\n"), std::string::npos) << twd(r);
    EXPECT_TRUE(has(r.notes, "left out, margins of error (--with-moe keeps them): |B19013_001M|")) << joined(r.notes);
    EXPECT_TRUE(has(r.notes, "1 cell holds a Census code for a value not available (such as -666666666) "
                             "and is left without a value (line 6: |-666666666|)")) << joined(r.notes);
    EXPECT_EQ(r.unmatched_groups,
              (std::vector<std::string>{"4 rows of Puerto Rico, which the data set does not cover: "
                                        "line 7 |0500000US72001| (|Adjuntas Municipio, Puerto Rico|), "
                                        "line 8 |0500000US72003| (|Aguada Municipio, Puerto Rico|), "
                                        "line 9 |0500000US72005| (|Aguadilla Municipio, Puerto Rico|) and 1 more"}));
    loads_and_checks();
}

// Today's download: "Geography" descriptions, a comma ending every line, coded bounds and
// the table's notes after it.
TEST_F(CensusLayoutsTest, TodaysDownloadWithFootnotesAndCodedBounds)
{
    ImportResult r = import("census_today_footnote.csv", "Home values");
    EXPECT_EQ(r.n_stats, 1);
    EXPECT_EQ(r.n_counties, 4);
    EXPECT_EQ(county(r, 6075), 200000000);  // San Francisco: "2,000,000+", in thousands below
    EXPECT_EQ(county(r, 48301), 1000000);   // Loving: "10,000-"
    EXPECT_EQ(county(r, 29510), 17530000);  // St. Louis city
    EXPECT_EQ(county(r, 1001), 16190000);
    EXPECT_NE(twd(r).find(" Estimate: Median value (dollars)\n"), std::string::npos) << twd(r);
    EXPECT_TRUE(has(r.notes, "skipped 2 lines after the table that are no data (fewer fields, no key): "
                             "line 8 |Table: ACSDT5Y2022.B25077|, line 9 |Source: U.S. Census Bureau, "
                             "2018-2022 American Community ...|")) << joined(r.notes);
    EXPECT_TRUE(has(r.notes, "2 cells were top- or bottom-coded (\"250,000+\", \"2,500-\") and are stored "
                             "as the bound (line 3: |2,000,000+|)")) << joined(r.notes);
    for (const std::string &n : r.notes) EXPECT_EQ(n.find("||"), std::string::npos) << n;  // the empty column
    EXPECT_EQ(r.unmatched_groups, (std::vector<std::string>{"1 row of the whole nation: line 7 |0100000US| "
                                                            "(|United States|)"}));
    loads_and_checks();
}

// FactFinder: "Id" descriptions, GEO.id keys, MOE in the header, counties renamed since.
TEST_F(CensusLayoutsTest, FactFinderWithIdAndRenamedCounties)
{
    ImportResult r = import("factfinder_Id.csv", "Income 2010");
    EXPECT_EQ(r.n_stats, 1);
    EXPECT_EQ(r.n_counties, 4);
    EXPECT_TRUE(r.unmatched.empty()) << joined(r.unmatched);
    EXPECT_EQ(county(r, 46102), 2600900);  // Shannon, now Oglala Lakota
    EXPECT_EQ(county(r, 2158), 3642000);   // Wade Hampton, now Kusilvak
    EXPECT_EQ(county(r, 16001), 5521000);
    EXPECT_EQ(county(r, 51510), 8570600);
    EXPECT_NE(twd(r).find(" Total; Estimate; Median income (dollars)\n"), std::string::npos) << twd(r);
    EXPECT_TRUE(has(r.notes, "left out, margins of error (--with-moe keeps them): |HC01_MOE_VC13|")) << joined(r.notes);
    loads_and_checks();
}

// A Census API answer (state and county codes beside NAME) and its codes for values it has not.
TEST_F(CensusLayoutsTest, CensusApiAnswerWithItsCodes)
{
    ImportResult r = import("census_api.json", "Income API");
    EXPECT_EQ(r.n_stats, 1);
    EXPECT_EQ(r.n_counties, 5);
    EXPECT_EQ(county(r, 1001), 5873100);  // not scaled to thousands by a code of -666666666
    EXPECT_EQ(county(r, 51013), 12814500);
    for (int fips : {48301, 48261, 31117}) EXPECT_EQ(county(r, fips), MISSING_CODE) << fips;
    EXPECT_NE(twd(r).find("\nB19013_001E 1 58731.00 93438.00 128145.00 "), std::string::npos) << twd(r);
    EXPECT_TRUE(has(r.notes, "3 cells hold a Census code for a value not available (such as -666666666) "
                             "and are left without a value (line 3: |-666666666|)")) << joined(r.notes);
    loads_and_checks();

    // Asked for, the margins of error are statistics too, labelled as such.
    ImportResult m = import("census_api.json", "Income API with MOE", true);
    EXPECT_EQ(m.n_stats, 2);
    EXPECT_EQ(county(m, 1001, 1), 501800);
    EXPECT_EQ(county(m, 31117, 1), MISSING_CODE);  // -333333333
    EXPECT_NE(twd(m).find(" Margin of error of B19013_001E\n"), std::string::npos) << twd(m);
    loads_and_checks();
}

// A state table with "id" descriptions: Idaho's row is Idaho's.
TEST_F(CensusLayoutsTest, StateTableWithId)
{
    ImportResult r = import("census_states_id.csv", "State income");
    EXPECT_EQ(r.n_stats, 1);
    EXPECT_EQ(r.n_counties, 0);
    EXPECT_EQ(r.n_states, 3);
    EXPECT_EQ(state(r, 1), 5203500);
    EXPECT_EQ(state(r, 16), 6099900);
    EXPECT_EQ(state(r, 11), 9084200);
    EXPECT_EQ(r.unmatched_groups, (std::vector<std::string>{"1 row of Puerto Rico, which the data set does "
                                                            "not cover: line 6 |0400000US72| (|Puerto Rico|)"}));
    loads_and_checks();
}

// "County, State" names that are hard to match, and old names of renamed counties.
TEST_F(CensusLayoutsTest, CountyStateNames)
{
    ImportResult r = import("county_state_names_2020.csv", "Population 2020");
    const std::pair<int, int32_t> values[] = {
        {35013, 21956100},  {29510, 30157800}, {29189, 100412500}, {2020, 29124700},
        {32510, 5863900},   {11001, 68954500}, {46102, 1417700},   {2158, 836800}};
    EXPECT_EQ(r.n_counties, 8);
    for (const auto &[fips, v] : values) EXPECT_EQ(county(r, fips), v) << fips;
    EXPECT_EQ(r.unmatched_groups, (std::vector<std::string>{"1 row of counties the data set does not have: "
                                                            "line 10 |Nowhere County, Alabama|"}));
    loads_and_checks();
}

}  // namespace
