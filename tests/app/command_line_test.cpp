// Runs the built program the way a user does, in a working directory with a generated
// data set.
#include "dataset_fixture.h"
#include "test_support.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

using namespace tw_test;

namespace {

struct ProgramRun {
    int status;
    std::string out;  // standard output
    std::string err;  // standard error
};

class CommandLineTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        program_ = std::string(TW_BINARY_DIR) + "/tarnwick";
        if (!file_exists(program_)) GTEST_SKIP() << "tarnwick is not built";
    }

    ProgramRun run(const std::string &args)
    {
        std::string cmd = program_ + " " + args + " 2>stderr.txt";
        FILE *p = popen(cmd.c_str(), "r");
        ProgramRun r{-1, "", ""};
        if (!p) return r;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = read_file("stderr.txt");
        return r;
    }

    std::string program_;
};

TEST_F(CommandLineTest, CheckDataPrintsTheSummary)
{
    DatasetSpec spec = small_dataset(4, 5, 3, 2);
    StatSpec extra;
    extra.slabel = "extra";
    spec.sections[1].stats.push_back(extra);
    spec.anchors = true;
    write_dataset(spec);
    ProgramRun r = run("--check-data");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Data path: dbase/\n"
                     "Section econ (Economy and jobs): 2 statistics\n"
                     "Section health: 3 statistics\n"
                     "Section people (People and households): 2 statistics\n"
                     "Sections: 3\n"
                     "Statistics: 7\n"
                     "Counties: 20\n"
                     "States: 4\n"
                     "County anchors: 20\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLineTest, CheckDataStopsWithTheFatalMessage)
{
    DatasetSpec spec = small_dataset(2, 2, 1, 1);
    DatasetFiles files = dataset_files(spec);
    files.data("state.kva") = "database= DOR_kva\n";
    files.write();
    ProgramRun r = run("--check-data");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Error processing state file|dbase/state.kva|\n");
    EXPECT_EQ(error_log(), "Kelvan Interface Handler Library Version 2.0.6\n"
                           "Error processing state file|dbase/state.kva|\n");
}

TEST_F(CommandLineTest, WithoutArgumentsStartsUpAndStopsOnMissingConfiguration)
{
    ProgramRun r = run("");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Unable to open configuration file |config.kvc|\n");

    // With the data in place start-up goes on to the interface file.
    write_dataset(small_dataset());
    r = run("");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open interface file |tarnwick.inf|.\n");
}

TEST_F(CommandLineTest, HelpVersionAndUnknownOptions)
{
    ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: tarnwick", 0), 0u);
    EXPECT_NE(help.out.find("--check-data"), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    ProgramRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tarnwick ") + TW_VERSION + "\n");

    for (const char *bad : {"--bogus", "-x", "stray", "--check-data=1", "--help-me"}) {
        ProgramRun r = run(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_EQ(r.err.rfind(std::string("tarnwick: unknown option |") + bad + "|\nUsage: tarnwick", 0), 0u)
            << bad << ": " << r.err;
    }
    EXPECT_FALSE(file_exists("error.log"));
}

}  // namespace
