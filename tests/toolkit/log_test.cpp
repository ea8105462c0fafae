#include "test_support.h"

#include "toolkit/log.h"

using namespace tw_test;

class LogTest : public TempDirTest {};

TEST_F(LogTest, FirstWarningCreatesLogWithBanner)
{
    EXPECT_FALSE(file_exists("error.log"));
    KVelog(0, "Cannot open map file |%s|\n", "x.pic");
    EXPECT_EQ(error_log(), "Kelvan Interface Handler Library Version 2.0.6\n"
                           "Cannot open map file |x.pic|\n");
}

TEST_F(LogTest, SecondInitNeitherReopensNorTruncates)
{
    ASSERT_EQ(init_error_log("w"), 1);
    KVelog(0, "one\n");
    EXPECT_EQ(init_error_log("w"), 1);
    KVelog(0, "two\n");
    EXPECT_EQ(error_log(), "Kelvan Interface Handler Library Version 2.0.6\none\ntwo\n");
}

TEST_F(LogTest, InitFailsWhenLogCannotBeCreated)
{
    std::filesystem::create_directory("error.log");
    EXPECT_EQ(init_error_log("w"), 0);
}

TEST_F(LogTest, FatalWritesLogAndStdoutThenExitsWith255)
{
    KVset_fatal_hook(nullptr);
    EXPECT_EXIT(KVelog(-1, "Unable to open configuration file |%s|\n", "config.kvc"),
                ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(error_log(), "Kelvan Interface Handler Library Version 2.0.6\n"
                           "Unable to open configuration file |config.kvc|\n");
}

TEST_F(LogTest, FatalPrintsMessageOnStandardOutput)
{
    testing::internal::CaptureStdout();
    int status = 0;
    EXPECT_TRUE(runs_fatal([] { KVelog(-1, "boom %d\n", 7); }, &status));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "boom 7\n");
    EXPECT_EQ(status, -1);
}

TEST_F(LogTest, OutputLogBeforeInitIsFatal)
{
    EXPECT_TRUE(runs_fatal([] { KVolog("x\n"); }));
    EXPECT_NE(error_log().find("Tried to write to uninitialized output.log\n"), std::string::npos);
}

TEST_F(LogTest, OutputLogWritesAndFlushes)
{
    ASSERT_EQ(KVinitlog("w"), 1);
    KVolog("%d items\n", 3);
    EXPECT_EQ(read_file("output.log"), "3 items\n");
}
