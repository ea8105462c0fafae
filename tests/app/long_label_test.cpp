#include "stats_fixture.h"

#include <cstdio>

using tw_test::error_log;
using tw_test::runs_fatal;
using tw_test::write_file;

namespace {

const char *const kFormat =
    "format= ShortLabel CntyUse CntyMin CntyMean CntyMax StUse StMin StMean StMax IsInt LongLabel tamrof\n";

class LongLabelTest : public tw_test::StatsTest {
protected:
    // Section f's dictionary: the identification, a comment, the format and the lines given.
    void write_twd(int f, const std::string &rows, const char *format = kFormat)
    {
        const std::string &name = DataFileList.file_recs[f].name;
        write_file(name + ".twd", "database= " + name + "\n# statistics of " + name + "\n" + format +
                                      rows + "endformat\n");
    }
    static std::string row(const std::string &slabel, const std::string &label)
    {
        return slabel + " 1 0.00 5.5 10 1 0 5 10 0 " + label + "\n";
    }
};

TEST_F(LongLabelTest, LabelIsTheTextAfterTheTenFields)
{
    make_data_set(3, {3, 3});
    write_twd(0, row("Pop", "Persons, 2010") + "Area\t1  0 5 10 1 0 5\t10 0   Land  area,\tsq mi \n" +
                     "Bare 1 0 5 10 1 0 5 10 0\n");
    // A later label with a word ending in "=" is data, not a keyword.
    write_twd(1, row("Jobs", "Jobs per 100 persons") + row("Rate", "Rate where base= 1990") +
                     row("Long", std::string(200, 'x')));
    struct {
        int slot;
        const char *label;
    } cases[] = {
        {0, "Persons, 2010"},
        {1, "Land area, sq mi"},  // runs of blanks read as one space
        {2, ""},                  // a line without a label
        {3, "Jobs per 100 persons"},
        {4, "Rate where base= 1990"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getlonglabel(c.slot), 1) << c.slot;
        EXPECT_STREQ(LongLabel, c.label) << c.slot;
    }
    EXPECT_EQ(getlonglabel(5), 1);
    EXPECT_EQ(std::string(LongLabel), std::string(200, 'x'));
    EXPECT_EQ(error_log().find("statistic"), std::string::npos);
}

TEST_F(LongLabelTest, SameSectionRewindsTheOpenDictionary)
{
    make_data_set(3, {2, 1});
    write_twd(0, row("A", "First label") + row("B", "Second label"));
    write_twd(1, row("C", "Other section"));
    ASSERT_EQ(getlonglabel(1), 1);
    EXPECT_EQ(DctFileNum, 0);
    FILE *kept = Dctfp;
    ASSERT_NE(kept, nullptr);
    std::remove("s0.twd");  // only the open file can still answer
    ASSERT_EQ(getlonglabel(0), 1);
    EXPECT_STREQ(LongLabel, "First label");
    EXPECT_EQ(Dctfp, kept);

    ASSERT_EQ(getlonglabel(2), 1);
    EXPECT_STREQ(LongLabel, "Other section");
    EXPECT_EQ(DctFileNum, 1);

    close_long_label_file();
    EXPECT_EQ(Dctfp, nullptr);
    EXPECT_EQ(DctFileNum, -1);
    EXPECT_EQ(getlonglabel(0), 0);  // opened afresh: gone now
    EXPECT_NE(error_log().find("Unable to open .DCT file |./s0.twd|\n"), std::string::npos);
}

// Labels read once are kept while the dictionary stays the same file; a dictionary
// replaced (as an import replaces it) or rewritten gives its new labels.
TEST_F(LongLabelTest, AChangedDictionaryGivesItsNewLabels)
{
    make_data_set(3, {2, 1});
    write_twd(0, row("A", "First label") + row("B", "Second label"));
    write_twd(1, row("C", "Other section"));
    ASSERT_EQ(getlonglabel(1), 1);
    ASSERT_EQ(getlonglabel(2), 1);  // the other section's dictionary is the open one now
    EXPECT_STREQ(LongLabel, "Other section");

    write_twd(0, row("A", "New first label") + row("B", "New second"));
    ASSERT_EQ(std::rename("s0.twd", "next.twd"), 0);
    write_twd(0, row("A", "First label") + row("B", "Second label"));
    ASSERT_EQ(std::rename("next.twd", "s0.twd"), 0);
    ASSERT_EQ(getlonglabel(1), 1);
    EXPECT_STREQ(LongLabel, "New second");

    close_long_label_file();
    write_twd(0, row("A", "Third first label") + row("B", "Third second label"));
    ASSERT_EQ(getlonglabel(0), 1);
    EXPECT_STREQ(LongLabel, "Third first label");
}

TEST_F(LongLabelTest, UnusableRequestsWarnAndGiveAnEmptyLabel)
{
    make_data_set(3, {3, 1});
    write_twd(0, row("A", "Label A") + row("B", "Label B"));  // the third line is missing
    std::snprintf(LongLabel, sizeof LongLabel, "stale");
    EXPECT_EQ(getlonglabel(-1), 0);
    EXPECT_STREQ(LongLabel, "");
    EXPECT_EQ(tw_test::error_log(), "");

    struct {
        int slot;
        const char *message;
    } cases[] = {
        {2, "No line for statistic 2 in file |./s0.twd|\n"},
        {4, "Statistic 4 is not in the dictionary\n"},
        {3, "Unable to open .DCT file |./s1.twd|\n"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(getlonglabel(1), 1);
        EXPECT_EQ(getlonglabel(c.slot), 0) << c.slot;
        EXPECT_STREQ(LongLabel, "") << c.slot;
        EXPECT_NE(error_log().find(c.message), std::string::npos) << c.message;
    }
    // The dictionary that could not be opened is looked for again next time.
    write_twd(1, row("D", "Label D"));
    EXPECT_EQ(getlonglabel(3), 1);
    EXPECT_STREQ(LongLabel, "Label D");
}

TEST_F(LongLabelTest, UnrecognisedFormatGivesNoLabelRatherThanTheLastOne)
{
    make_data_set(3, {1, 1});
    write_twd(0, row("A", "Label A"));
    write_twd(1, row("B", "Label B"), "format= ShortLabel CntyUse LongLabel tamrof\n");
    ASSERT_EQ(getlonglabel(0), 1);
    EXPECT_EQ(getlonglabel(1), 0);
    EXPECT_STREQ(LongLabel, "");
    EXPECT_NE(error_log().find("No line for statistic 0 in file |./s1.twd|\n"), std::string::npos);
}

TEST_F(LongLabelTest, UnreadableDictionaryIsFatal)
{
    make_data_set(3, {1});
    struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"other tag", "database= s9\n" + std::string(kFormat) + row("A", "x") + "endformat\n"},
        {"keyword before the format", "database= s0\nunits= 4\n" + std::string(kFormat) + row("A", "x")},
        {"broken format", "database= s0\nformat= ShortLabel CntyUse\n"},
        {"line too long", "database= s0\n" + std::string(kFormat) + row("A", std::string(250, 'y'))},
    };
    for (const auto &c : cases) {
        close_long_label_file();
        KVreset_logs();
        std::remove("error.log");
        write_file("s0.twd", c.text);
        int status = 0;
        EXPECT_TRUE(runs_fatal([] { getlonglabel(0); }, &status)) << c.name;
        EXPECT_EQ(status, -1);
        EXPECT_NE(error_log().find("Error reading label in file |./s0.twd|\n"), std::string::npos) << c.name;
    }
}

}  // namespace
