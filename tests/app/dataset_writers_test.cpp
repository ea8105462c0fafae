// The data set writers: exact file text and bytes, and refusal of anything the readers
// would misread.
#include "app/data/data_model.h"
#include "app/data/data_writers.h"
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>

using tw_test::read_file;

namespace {

class DataWriters : public tw_test::TempDirTest {};

TwdStatRec stat(const std::string &slabel, const std::string &long_label)
{
    TwdStatRec s;
    s.slabel = slabel;
    s.cnty_use = 1;
    s.cntymin = -150;
    s.cntymean = 5;
    s.cntymax = 1234567;
    s.st_use = 0;
    s.is_int = 1;
    s.long_label = long_label;
    return s;
}

TEST(DataWritersEncode, ValueTimesHundredRoundedOrMissing)
{
    struct Case {
        double value;
        int ok;
        int32_t code;
    } cases[] = {
        {123.45, 1, 12345},         {-0.004, 1, 0},
        {0.005, 1, 1},              {-0.005, 1, -1},   // halves away from zero
        {9.700000000000001, 1, 970},
        {NAN, 1, TWB_MISSING},      {MISSING, 1, TWB_MISSING},
        {21474836.47, 1, INT32_MAX}, {21474836.48, 0, 0},
        {-21474836.48, 1, INT32_MIN}, {-9000000.0, 0, 0},  // would read back as missing
        {INFINITY, 0, 0},
    };
    for (const Case &c : cases) {
        int32_t code = 0;
        EXPECT_EQ(twb_encode(c.value, &code), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.value;
        }
    }
}

TEST(DataWritersEncode, HundredthsPrintExactly)
{
    EXPECT_EQ(format_hundredths(0), "0.00");
    EXPECT_EQ(format_hundredths(5), "0.05");
    EXPECT_EQ(format_hundredths(-5), "-0.05");
    EXPECT_EQ(format_hundredths(-100), "-1.00");
    EXPECT_EQ(format_hundredths(12345), "123.45");
    EXPECT_EQ(format_hundredths(INT32_MIN), "-21474836.48");
}

TEST_F(DataWriters, DictionaryText)
{
    std::vector<TwdStatRec> stats = {stat("Area_sq_mi", "Area, square miles, 2017"),
                                     stat("Rate", "Rate, percent of labour force, 2009")};
    stats[1].st_use = 1;
    stats[1].stmin = 341;
    stats[1].stmean = 854;
    stats[1].stmax = 1479;
    stats[1].is_int = 0;
    ASSERT_EQ(write_twd("land.twd", "land", stats, "Land and location"), 1);
    EXPECT_EQ(read_file("land.twd"),
              "database= land\n"
              "# Land and location\n"
              "format= ShortLabel CntyUse CntyMin CntyMean CntyMax StUse StMin StMean StMax "
              "IsInt LongLabel tamrof\n"
              "Area_sq_mi 1 -1.50 0.05 12345.67 0 0.00 0.00 0.00 1 Area, square miles, 2017\n"
              "Rate 1 -1.50 0.05 12345.67 1 3.41 8.54 14.79 0 Rate, percent of labour force, 2009\n"
              "endformat\n");
}

TEST_F(DataWriters, DictionaryRefusesWhatTheReaderWouldMisread)
{
    std::string long255(255, 'x');
    struct Case {
        const char *why;
        TwdStatRec s;
    } cases[] = {
        {"blank in short label", stat("Area sq", "Area")},
        {"short label of 20", stat(std::string(20, 'A'), "Area")},
        {"empty short label", stat("", "Area")},
        {"comment sign in long label", stat("Area", "Area # of it")},
        {"endformat in long label", stat("Area", "Area endformat")},
        {"run of blanks in long label", stat("Area", "Area  wide")},
        {"tab in long label", stat("Area", "Area\twide")},
        {"empty long label", stat("Area", "")},
        {"line beyond 255", stat("Area", long255.substr(0, 220))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(write_twd("x.twd", "x", {c.s}, nullptr), 0) << c.why;
    }
    EXPECT_EQ(write_twd("x.twd", "two words", {stat("A", "B")}, nullptr), 0);
    // A line of exactly 255 characters is still read whole.
    std::string fixed = "A 1 -1.50 0.05 12345.67 0 0.00 0.00 0.00 1 ";
    EXPECT_EQ(write_twd("x.twd", "x", {stat("A", long255.substr(0, 255 - fixed.size()))}, nullptr), 1);
    EXPECT_NE(tw_test::error_log().find("Bad short label |Area sq|"), std::string::npos);
}

TEST_F(DataWriters, DatabaseIsLittleEndianRows)
{
    ASSERT_EQ(write_twb("d.twb", 2, 2, {1, -1, TWB_MISSING, 0x01020304}), 1);
    std::string bytes = read_file("d.twb");
    const unsigned char expect[] = {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff,
                                    0x00, 0x17, 0x5b, 0xca, 4, 3, 2, 1};
    ASSERT_EQ(bytes.size(), sizeof expect);
    for (size_t i = 0; i < sizeof expect; i++)
        EXPECT_EQ(static_cast<unsigned char>(bytes[i]), expect[i]) << i;
    EXPECT_EQ(write_twb("e.twb", 2, 2, {1, 2, 3}), 0);
    EXPECT_FALSE(tw_test::file_exists("e.twb"));
}

TEST_F(DataWriters, CountyNamesAndRecords)
{
    std::vector<CountyOutRec> counties = {{1001, "Autauga"}, {11001, "District of Columbia"},
                                          {51760, "Richmond city"}};
    std::vector<int> namepos;
    ASSERT_EQ(write_county_names("county.txt", counties, &namepos), 1);
    EXPECT_EQ(read_file("county.txt"), "AutaugaDistrict of ColumbiaRichmond city");
    EXPECT_EQ(namepos, (std::vector<int>{0, 7, 27}));
    ASSERT_EQ(write_county_kva("county.kva", counties, namepos, 40), 1);
    std::string kva = read_file("county.kva");
    EXPECT_EQ(kva.rfind("database= DOR_kva\n", 0), 0u);
    EXPECT_NE(kva.find("namelen= 40\nformat= fipscode position tamrof\n1001 0\n11001 7\n"
                       "51760 27\nendformat\n"),
              std::string::npos);

    EXPECT_EQ(write_county_names("n.txt", {{1001, "Dona  Ana"}}, &namepos), 0);
    EXPECT_EQ(write_county_names("n.txt", {{1001, std::string(40000, 'a')}, {1003, std::string(30000, 'b')}}, &namepos), 0);
    EXPECT_EQ(write_county_kva("c.kva", {{57001, "X"}}, {0}, 1), 0);  // state code 57
    EXPECT_EQ(write_county_kva("c.kva", {{999, "X"}}, {0}, 1), 0);
    EXPECT_EQ(write_county_kva("c.kva", {{1001, "X"}}, {2}, 1), 0);   // past the names
}

TEST_F(DataWriters, StateRecordsEndTheNameWithTwoBlanks)
{
    std::vector<StateOutRec> states = {{1, "Alabama", "AL", 0}, {36, "New York", "NY", 1860},
                                       {11, "District of Columbia", "DC", 319}};
    ASSERT_EQ(write_state_kva("state.kva", states), 1);
    std::string kva = read_file("state.kva");
    EXPECT_NE(kva.find("format= fipscode name abbrev position color tamrof\n"
                       " 1 Alabama                 AL    0 0\n"
                       "36 New York                NY 1860 0\n"
                       "11 District of Columbia    DC  319 0\nendformat\n"),
              std::string::npos);
    struct Case {
        const char *why;
        StateOutRec s;
    } bad[] = {
        {"name of 22", {1, std::string(22, 'A'), "AL", 0}},
        {"two blanks in the name", {1, "New  York", "NY", 0}},
        {"abbreviation of 3", {1, "Alabama", "ALA", 0}},
        {"abbreviation of 1", {1, "Alabama", "A", 0}},
        {"code 57", {57, "Nowhere", "NW", 0}},
        {"code 0", {0, "Nowhere", "NW", 0}},
        {"negative position", {1, "Alabama", "AL", -1}},
    };
    for (const Case &c : bad) EXPECT_EQ(write_state_kva("s.kva", {c.s}), 0) << c.why;
}

TEST_F(DataWriters, AnchorRecords)
{
    ASSERT_EQ(write_anchors_kva("anchors.kva", {{1001, 215, 125}, {56045, 0, 7}}), 1);
    std::string kva = read_file("anchors.kva");
    EXPECT_EQ(kva.rfind("database= DOR_kva\n", 0), 0u);
    EXPECT_NE(kva.find("format= fipscode x y tamrof\n1001 215 125\n56045 0 7\nendformat\n"),
              std::string::npos);
    EXPECT_EQ(write_anchors_kva("a.kva", {{1001, -1, 3}}), 0);
}

TEST_F(DataWriters, Configuration)
{
    ConfigOutRec c;
    c.datapath = "../dbase/";
    c.infopath = "../info/";
    c.interfacefile = "tarnwick.inf";
    c.stmapfile = "stmap.pic";
    c.cntymapfile = "cntymap.pic";
    c.cntymapmagnify = 2;
    c.sections = {{"land", "Land and location"}, {"plain", ""}};
    ASSERT_EQ(write_config_kvc("config.kvc", c), 1);
    std::string kvc = read_file("config.kvc");
    EXPECT_EQ(kvc.rfind("database= TW_config\n", 0), 0u);
    for (const char *line : {"\ndatapath= ../dbase/\n", "\ninfopath= ../info/\n",
                             "\ninterfacefile= tarnwick.inf\n", "\nStMapFile= stmap.pic\n",
                             "\nCntyMapFile= cntymap.pic\n", "\nCntyMapMagnify= 2\n",
                             "\nmapboxlinewidth= thin\n", "\nbstore= true\n",
                             "\nconfirmquit= false\n", "\nclassmethod= value\n",
                             "\nnDataSections= 2\nDataSection= land |Land and location|\n"
                             "DataSection= plain\n"})
        EXPECT_NE(kvc.find(line), std::string::npos) << line;
    // datapath= must come before the map files, which are composed with it.
    EXPECT_LT(kvc.find("datapath="), kvc.find("StMapFile="));
    EXPECT_EQ(kvc.find("\nyourstate="), std::string::npos);

    ConfigOutRec bad = c;
    bad.sections = {{"land", std::string(75, 'L')}};  // the section line exceeds 80
    EXPECT_EQ(write_config_kvc("bad.kvc", bad), 0);
    bad = c;
    bad.sections = {{"land", "Land | water"}};
    EXPECT_EQ(write_config_kvc("bad.kvc", bad), 0);
    bad = c;
    bad.yourstate = "VA";  // a state without a county
    EXPECT_EQ(write_config_kvc("bad.kvc", bad), 0);
}

}  // namespace

namespace {

TEST_F(DataWriters, ConfigurationSectionsRewrittenInPlace)
{
    const std::string old_text =
        "database= TW_config\n# mine\ndatapath= ../dbase/\n  NDATASECTIONS= 1 # one\n"
        "DataSection= land |Land|\nbstore= false\n";
    ASSERT_EQ(write_config_sections("c.kvc", old_text, {{"land", "Land"}, {"mine", "My data"}}), 1);
    EXPECT_EQ(read_file("c.kvc"), "database= TW_config\n# mine\ndatapath= ../dbase/\nnDataSections= 2\n"
                                  "DataSection= land |Land|\nDataSection= mine |My data|\nbstore= false\n");
    // No section lines yet: they go to the end.
    ASSERT_EQ(write_config_sections("c.kvc", "database= TW_config", {{"a", ""}}), 1);
    EXPECT_EQ(read_file("c.kvc"), "database= TW_config\nnDataSections= 1\nDataSection= a\n");
    // A section after another keyword on its line cannot be rewritten line by line; nor
    // can a subject the reader would misread.
    EXPECT_EQ(write_config_sections("d.kvc", "bstore= true DataSection= x\n", {{"a", ""}}), 0);
    EXPECT_EQ(write_config_sections("d.kvc", "", {{"a", "two  blanks"}}), 0);
    EXPECT_FALSE(tw_test::file_exists("d.kvc"));
}

TEST(DataWritersRange, MinMeanMaxOfTheRowsInUse)
{
    // Two statistics, four rows; column 1 holds -5, missing, 10, 2 (hundredths).
    const std::vector<int32_t> codes = {0, -5, 0, TWB_MISSING, 0, 10, 0, 2};
    TwbRange all = twb_range(codes, 2, 1, 0, 4, nullptr);
    EXPECT_TRUE(all.any);
    EXPECT_EQ(all.min, -5);
    EXPECT_EQ(all.max, 10);
    EXPECT_EQ(all.mean, 2);  // 7 / 3 rounded
    std::vector<bool> use = {false, true};
    TwbRange some = twb_range(codes, 2, 1, 2, 4, &use);
    EXPECT_EQ(some.min, 2);
    EXPECT_EQ(some.max, 2);
    EXPECT_FALSE(twb_range(codes, 2, 1, 1, 2, nullptr).any);
}

}  // namespace
