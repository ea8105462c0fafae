#include "dataset_fixture.h"
#include "test_support.h"

#include "app/data/config.h"
#include "app/data/data_files.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <filesystem>
#include <string>

using namespace tw_test;

namespace {

const std::string kBanner = "Kelvan Interface Handler Library Version 2.0.6\n";

class DataFilesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        reset_all();
    }
    void TearDown() override
    {
        reset_all();
        TempDirTest::TearDown();
    }
    static void reset_all()
    {
        Config = ConfigState{};
        reset_data_model();
        KVreset_reader();
    }

    static void load(const DatasetFiles &files)
    {
        files.write();
        configure();
        read_data();
    }

    // Loading files stops with a fatal error whose log (after the banner) is log.
    static void expect_fatal(const DatasetFiles &files, const std::string &log)
    {
        reset_all();
        KVreset_logs();
        std::remove("error.log");
        int status = 0;
        EXPECT_TRUE(runs_fatal([&] { load(files); }, &status)) << log;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(error_log(), kBanner + log);
    }

    // Loading spec with one data file replaced by text stops with this log.
    static void expect_fatal_with(const DatasetSpec &spec, const std::string &file, const std::string &text,
                                  const std::string &log)
    {
        DatasetFiles files = dataset_files(spec);
        files.data(file) = text;
        expect_fatal(files, log);
    }

    // The name of county i, from the names text.
    static std::string county_name(int i)
    {
        int end = i + 1 < NumCounties ? County[i + 1].namepos : CntyStringLen;
        return CntyString.substr(County[i].namepos, end - County[i].namepos);
    }
};

TEST_F(DataFilesTest, LoadsASmallDataSet)
{
    DatasetSpec spec = small_dataset(3, 4, 2, 3);
    spec.sections[1].stats[2].cnty_use = 2;  // lowest bit: no
    spec.sections[1].stats[2].st_use = 7;
    spec.sections[1].stats[2].cntymin = -12.5;
    spec.sections[1].stats[2].stmean = 0.25;
    load(dataset_files(spec));

    ASSERT_EQ(Stats.numstats, 6);
    ASSERT_EQ(Stats.list.size(), 6u);
    EXPECT_EQ(DataFileList.file_recs[0].n_stats, 3);
    EXPECT_EQ(DataFileList.file_recs[1].n_stats, 3);
    for (int k = 0; k < 6; k++) {
        const StatNameRec &r = Stats.list[k];
        EXPECT_EQ(r.file_n, k / 3);
        EXPECT_EQ(r.stat_n, k % 3);
        EXPECT_EQ(r.slabel, spec.sections[k / 3].stats[k % 3].slabel);
        EXPECT_EQ(r.is_int, (k % 3) % 2);
    }
    const StatNameRec &r = Stats.list[5];
    EXPECT_EQ(r.county_act, 0);
    EXPECT_EQ(r.temp_cnty_act, 0);
    EXPECT_EQ(r.state_act, 1);
    EXPECT_EQ(r.temp_st_act, 1);
    EXPECT_DOUBLE_EQ(r.cntymin, -12.5);
    EXPECT_DOUBLE_EQ(r.cntymean, 50);
    EXPECT_DOUBLE_EQ(r.cntymax, 102);
    EXPECT_DOUBLE_EQ(r.stmin, 0);
    EXPECT_DOUBLE_EQ(r.stmean, 0.25);
    EXPECT_DOUBLE_EQ(r.stmax, 1002);

    ASSERT_EQ(NumCounties, 12);
    ASSERT_EQ(County.size(), 12u);
    std::vector<CountyInfo> counties = counties_of(spec);
    for (int i = 0; i < NumCounties; i++) {
        EXPECT_EQ(County[i].fips, counties[i].fips);
        EXPECT_EQ(county_name(i), counties[i].name);
        EXPECT_EQ(County[i].map_x, 0);
    }

    // States 1, 2 and 4; slot 3 and the slots after 4 are no states and hold empty ranges,
    // and so does slot 0.
    ASSERT_EQ(State.size(), 58u);
    EXPECT_EQ(NumStates, 3);
    EXPECT_STREQ(State[1].name, "State 1");
    EXPECT_STREQ(State[4].abbrev, "AE");
    const int starts[] = {0, 0, 4, 8, 8, 12};
    for (int s = 0; s <= 5; s++) EXPECT_EQ(State[s].fipsstart, starts[s]) << s;
    EXPECT_EQ(State[3].abbrev[0], '\0');
    EXPECT_EQ(State[57].fipsstart, 12);

    // Value, colour and rank arrays; the two shared with the states hold at least 57.
    EXPECT_EQ(CntyData.size(), 12u);
    EXPECT_EQ(StData.size(), 57u);
    EXPECT_EQ(Tempcnt.size(), 57u);
    ASSERT_EQ(CCDBColor.size(), 57u);
    for (unsigned char c : CCDBColor) EXPECT_EQ(c, 255);
    EXPECT_EQ(CntyRanks.size(), 12u);
    EXPECT_EQ(RankCounties.size(), 12u);
    EXPECT_EQ(StateRanks.size(), 57u);
    EXPECT_EQ(RankStates.size(), 57u);
    ASSERT_NE(RankRec, nullptr);
    EXPECT_EQ(RankRec->stats.size(), 8u);
    EXPECT_EQ(RankRec->picks[7].stat, -1);
    EXPECT_DOUBLE_EQ(RankRec->new_stats[0].weight, 0.5);
    EXPECT_EQ(ListRecs.size(), 6u);
    EXPECT_EQ(CountyAnchorX, std::vector<int>(12, 0));
    EXPECT_FALSE(file_exists("error.log"));
}

TEST_F(DataFilesTest, CountyCountComesFromTheFile)
{
    DatasetSpec spec = small_dataset(51, 1, 1, 1);
    spread_counties(spec, 3141);
    load(dataset_files(spec));
    EXPECT_EQ(NumCounties, 3141);
    EXPECT_EQ(NumStates, 51);
    EXPECT_EQ(State[57].fipsstart, 3141);
    EXPECT_EQ(State[56].fipsstart, 3141 - 61);  // the last state, 56, has 61 counties
    EXPECT_EQ(State[52].fipsstart, State[53].fipsstart);
    EXPECT_EQ(CntyData.size(), 3141u);
    EXPECT_EQ(CCDBColor.size(), 3141u);
    EXPECT_EQ(county_name(3140), "County56121");  // the last name runs to the end of the text

    reset_all();
    spread_counties(spec, 3240);
    load(dataset_files(spec));
    EXPECT_EQ(NumCounties, 3240);

    spread_counties(spec, 3241);
    expect_fatal(dataset_files(spec), "More than 3240 counties in county file\n"
                                      "Error processing county file|dbase/county.kva|\n");
}

TEST_F(DataFilesTest, AnchorsArePresetWhenTheFileIsThere)
{
    DatasetSpec spec = small_dataset(2, 3, 1, 1);
    spec.anchors = true;
    DatasetFiles files = dataset_files(spec);
    // Comments and any order are fine; a county without a row has no preset.
    files.data("anchors.kva") = "database= DOR_kva\n# presets\nformat= fipscode x y tamrof\n"
                                "2005 7 8\n1001 100 50 # first county\n1003 0 9\nendformat\n";
    load(files);
    EXPECT_EQ(CountyAnchorX, (std::vector<int>{100, 0, 0, 0, 0, 7}));
    EXPECT_EQ(CountyAnchorY, (std::vector<int>{50, 9, 0, 0, 0, 8}));
    EXPECT_EQ(County[0].map_x, 100);
    EXPECT_EQ(County[0].map_y, 50);
    EXPECT_EQ(County[5].map_x, 7);
    EXPECT_EQ(County[2].map_x, 0);
}

TEST_F(DataFilesTest, MalformedAnchorsAreFatal)
{
    DatasetSpec spec = small_dataset(2, 3, 1, 1);
    spec.anchors = true;
    const std::string head = "database= DOR_kva\nformat= fipscode x y tamrof\n";
    const std::string fatal = "Error processing anchors file|dbase/anchors.kva|\n";
    struct Case {
        std::string text;
        std::string warning;
    } cases[] = {
        {head + "9999 1 1\nendformat\n", "Anchor for |9999|, which is no county's FIPS code\n"},
        {head + "1001 x 1\nendformat\n",
         "Anchor of county 1001 on line 3 is not a pixel from (0, 0) to (32767, 32767)\n"},
        {head + "1001 1 -1\nendformat\n",
         "Anchor of county 1001 on line 3 is not a pixel from (0, 0) to (32767, 32767)\n"},
        // A row missing its y is reported where it is short, not under the next row.
        {head + "1001 5\n1003 6 7\nendformat\n",
         "Line 3 of the anchor table holds fewer than the 3 columns fipscode x y\n"},
        {head + "1001 5 6 1003\n1003 6 7\nendformat\n",
         "Line 3 of the anchor table holds more than the 3 columns fipscode x y\n"},
        {head + "1001 1 1\n", "Anchor table does not end with endformat\n"},
        {head + "1001 1 1\nENDFORMAT\n", "Anchor for |ENDFORMAT|, which is no county's FIPS code\n"},
        {"database= DOR_kva\n", ""},
        {"database= anchors\n" + head.substr(18), "Database identification tag was not |DOR_kva|\n"},
    };
    for (const Case &c : cases) expect_fatal_with(spec, "anchors.kva", c.text, c.warning + fatal);
}

TEST_F(DataFilesTest, Dictionaries)
{
    DatasetSpec spec = small_dataset(2, 2, 2, 2);
    spec.sections[0].stats[0].slabel = "abcdefghijklmnopqrstuvwxy";  // 25 characters
    DatasetFiles files = dataset_files(spec);
    // A dictionary whose format statement is not the expected one has no statistics,
    // and other keywords in a dictionary are ignored.
    files.data("health.twd") = "database= HEALTH\nformat= ShortLabel CntyUse tamrof\nx 1\nendformat\n"
                               "other= 5\n";
    load(files);
    EXPECT_EQ(Stats.numstats, 2);
    EXPECT_STREQ(Stats.list[0].slabel, "abcdefghijklmnopqrs");
    EXPECT_EQ(DataFileList.file_recs[1].n_stats, 0);
}

TEST_F(DataFilesTest, BrokenDictionariesAreFatal)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 2);
    const std::string path = "dbase/econ.twd";
    const std::string head = "database= econ\nformat= ShortLabel CntyUse CntyMin CntyMean CntyMax StUse "
                             "StMin StMean StMax IsInt LongLabel tamrof\n";
    const std::string row = "s 1 0 5 10 1 0 5 10 0 A label\n";
    const std::string counting = "Error counting stats in file |" + path + "|\n";
    const std::string reading = "Error reading stats in file |" + path + "|\n";
    struct Case {
        std::string text;
        std::string log;
    } cases[] = {
        {"database= health\n" + head.substr(15) + row + "endformat\n",
         "Database identification tag was not |econ|\n" + counting},
        // Capitals end the rows only for the reading pass; counting runs to the end.
        {head + row + "ENDFORMAT\n", counting},
        {head + row, counting},
        // A line without its long label or a column is reported at that line.
        {head + "s 1 0 5 10 1 0 5 10 0\n" + row + "endformat\n",
         "Statistic |s| on line 3 has no column LongLabel\n" + reading},
        {head + row + "a 1 0 5 10 1 0 5 10\n" + row + "endformat\n",
         "Statistic |a| on line 4 has no column IsInt\n" + reading},
        // "endformat" inside a label ends the counting early.
        {head + "s 1 0 5 10 1 0 5 10 0 see endformat\n" + row + "endformat\n",
         "More statistic lines than the 0 counted\n" + reading},
        {head + "s 1 0 five 10 1 0 5 10 0 A label\nendformat\n",
         "Column CntyMean of statistic |s| on line 3 is not a number\n" + reading},
        {head + "s 1 0 5 10 yes 0 5 10 0 A label\nendformat\n",
         "Column StUse of statistic |s| on line 3 is not a number\n" + reading},
        {head + "s 1 0 5 10 1 0 5 10 0 " + std::string(256, 'L') + "\nendformat\n",
         "String exceded maximum size in rd_stringhelp\n" + counting},
        {"database= econ\nformat= ShortLabel CntyUse CntyMin CntyMean CntyMax StUse StMin StMean StMax "
         "IsInt LongLabel Extra tamrof\n",
         "Too many keywords in format statement\n" + counting},
    };
    for (const Case &c : cases) expect_fatal_with(spec, "econ.twd", c.text, c.log);
}

TEST_F(DataFilesTest, MissingFilesAreFatal)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 1);
    struct Case {
        const char *file;
        const char *log;
    } cases[] = {
        {"econ.twd", "Unable to open stat list file |dbase/econ.twd|\n"},
        {"county.kva", "Unable to open county records file |dbase/county.kva|\n"},
        {"county.txt", "Unable to open county names file |dbase/county.txt|\n"},
        {"state.kva", "Unable to open state records file |dbase/state.kva|\n"},
    };
    for (const Case &c : cases) {
        DatasetFiles files = dataset_files(spec);
        files.files.erase(files.data_dir + c.file);
        std::filesystem::remove_all("dbase");
        expect_fatal(files, c.log);
    }
}

TEST_F(DataFilesTest, BrokenCountyFilesAreFatal)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 1);  // counties 1001 1003 2001 2003
    const std::string names = "County1001County1003County2001County2003";
    const std::string head = "database= DOR_kva\nnamelen= 40\nformat= fipscode position tamrof\n";
    const std::string county = "dbase/county.kva", state = "dbase/state.kva";
    const std::string fatal = "Error processing county file|" + county + "|\n";
    struct Case {
        std::string text;
        std::string log;
    } cases[] = {
        {head + "1001 0\n1003 10\n2001 20\n2003 30\nENDFORMAT\n",
         "County record 4 on line 8 is not a FIPS code and a name position from 0 to 65535\n" + fatal},
        {head + "1001 0\n1003 10\n2001 20\n2003\n",
         "Unexpected error in KVrdinteger\nLine 7 of the county table holds fewer than the 2 columns fipscode position\n" + fatal},
        // A short or long row is reported at its line, not where the shifted pairs fail.
        {head + "1001 0\n1003\n2001 20\n2003 30\nendformat\n",
         "Line 5 of the county table holds fewer than the 2 columns fipscode position\n" + fatal},
        {head + "1001 0 1003 10\n2001 20\n2003 30\nendformat\n",
         "Line 4 of the county table holds more than the 2 columns fipscode position\n" + fatal},
        {head + "1001 0\n1003 10\n2001 20\n2003 30\n",
         "County table does not end with endformat\n" + fatal},
        {head + "1001 0\n1003 ten\n2001 20\n2003 30\nendformat\n",
         "County record 1 on line 5 is not a FIPS code and a name position from 0 to 65535\n" + fatal},
        {head + "1001 0\n70000 10\nendformat\n",
         "County record 1 on line 5 is not a FIPS code and a name position from 0 to 65535\n" + fatal},
        {"database= DOR_kva\nnamelen= 40\nformat= fipscode Position tamrof\n1001 0\nendformat\n",
         "No county records (format= fipscode position tamrof) in county file\n" + fatal},
        {head + "1001 0\nendformat\nformat= fipscode position tamrof\n1003 10\nendformat\n",
         "Second county table in county file\n" + fatal},
        {"database= DOR_kva\nnamelen= many\n", "namelen= in county file needs a length from 0 up\n" + fatal},
        {head + "1001 0\n1003 10\n2001 20\n2003 41\nendformat\n",
         "Name position 41 of county 3 lies beyond the names text of 40 characters in |" + county + "|\n"},
        {head + "1001 0\n1003 20\n2001 10\n2003 30\nendformat\n",
         "Name position 10 of county 2 comes before that of county 1 in |" + county + "|\n"},
        {head + "1001 0\n1003 10\n5001 20\n2003 30\nendformat\n",
         "County 2 (FIPS 5001) of |" + county + "| has no state record in |" + state + "|\n"},
        {head + "1001 0\n1003 10\n58001 20\n2003 30\nendformat\n",
         "County 2 (FIPS 58001) of |" + county + "| has no state record in |" + state + "|\n"},
        {head + "1001 0\n2003 10\n2001 20\n2003 30\nendformat\n",
         "County 1 (FIPS 2003) of |" + county + "| lies outside the county range of its state 2 in |" +
             state + "|\n"},
    };
    ASSERT_EQ(dataset_files(spec).data("county.txt"), names);
    for (const Case &c : cases) expect_fatal_with(spec, "county.kva", c.text, c.log);

    expect_fatal_with(spec, "county.txt", names.substr(0, 39),
                      "|dbase/county.txt| holds 39 characters; namelen= in |dbase/county.kva| gives 40\n"
                      "Error reading |dbase/county.txt|\n");
}

TEST_F(DataFilesTest, StateRecords)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 1);
    DatasetFiles files = dataset_files(spec);
    // Any order; a two-word name; a tab after the name; a comment between rows.
    files.data("state.kva") = "database= DOR_kva\nformat= fipscode name abbrev position color tamrof\n"
                              "2 New Hampshire  NH 2 blue\n# comment\n01 Maine\tME 0 red\nendformat\n";
    load(files);
    EXPECT_STREQ(State[1].name, "Maine");
    EXPECT_STREQ(State[1].abbrev, "ME");
    EXPECT_STREQ(State[2].name, "New Hampshire");
    EXPECT_EQ(State[2].fipsstart, 2);
    EXPECT_EQ(NumStates, 2);
}

TEST_F(DataFilesTest, BrokenStateFilesAreFatal)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 1);
    const std::string head = "database= DOR_kva\nformat= fipscode name abbrev position color tamrof\n";
    const std::string fatal = "Error processing state file|dbase/state.kva|\n";
    const std::string county = "dbase/county.kva", state = "dbase/state.kva";
    struct Case {
        std::string text;
        std::string log;
    } cases[] = {
        {head + "1 One  AB 0 red\n57 Two  AC 2 red\nendformat\n", "State code 57 is outside 0 to 56\n" + fatal},
        {head + "1 One  AB 0 red\n-1 Two  AC 2 red\nendformat\n", "State code -1 is outside 0 to 56\n" + fatal},
        {head + "1 One  AB 0 red\nx2 Two  AC 2 red\nendformat\n", "State code |x2| is not a number\n" + fatal},
        // After a single blank the abbreviation is part of the name, and the row runs short.
        {head + "1 One AB 0 red\n2 Two  AC 2 red\nendformat\n",
         "Line 3 of the state table holds fewer than the 5 columns fipscode name abbrev position color\n" + fatal},
        {head + "1 One  AB\n2 Two  AC 2 red\nendformat\n",
         "Line 3 of the state table holds fewer than the 5 columns fipscode name abbrev position color\n" + fatal},
        {head + "1 One  AB 0 red 2 Two  AC 2 red\nendformat\n",
         "Line 3 of the state table holds more than the 5 columns fipscode name abbrev position color\n" + fatal},
        {head + "1 Twenty two characters  AB 0 red\nendformat\n",
         "String exceded maximum size in rd_stringhelp\n" + fatal},
        {head + "1 One  ABC 0 red\nendformat\n", "String exceded maximum size in rd_stringhelp\n" + fatal},
        {head + "1 One  AB 5 red\nendformat\n",
         "First county of state 1 on line 3 is not a county index from 0 to 4\n" + fatal},
        {head + "1 One  AB 2 red\n2 Two  AC 0 red\nendformat\n",
         "First county 2 of state 1 comes after first county 0 of state 2\n" + fatal},
        {head + "1 One  AB 0 red\n2 Two  AC 2 red\nENDFORMAT\n", "State code |ENDFORMAT| is not a number\n" + fatal},
        {head + "1 One  AB 0 red\n2 Two  AC 2", fatal},
        // A state without its record leaves its counties without a state.
        {head + "1 One  AB 0 red\nendformat\n",
         "County 2 (FIPS 2001) of |" + county + "| has no state record in |" + state + "|\n"},
        {head + "1 One  AB 0 red\n2 Two  AC 3 red\nendformat\n",
         "County 2 (FIPS 2001) of |" + county + "| lies outside the county range of its state 2 in |" + state +
             "|\n"},
        {head + "1 One  AB 1 red\n2 Two  AC 2 red\nendformat\n",
         "County 0 (FIPS 1001) of |" + county + "| lies outside the county range of its state 1 in |" + state +
             "|\n"},
    };
    for (const Case &c : cases) expect_fatal_with(spec, "state.kva", c.text, c.log);
}

TEST_F(DataFilesTest, OverlongDataPathIsFatal)
{
    DatasetSpec spec = small_dataset(1, 1, 0, 0);
    spec.data_dir = std::string(70, 'd') + "/";
    expect_fatal(dataset_files(spec), "Path longer than 80 characters: |" + spec.data_dir + "county.kva|\n");
}

}  // namespace
