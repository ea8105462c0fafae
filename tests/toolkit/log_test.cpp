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

TEST_F(LogTest, FatalPrintsTheWarningsOfItsStepFirst)
{
    struct Case {
        const char *what;
        void (*before)();
        const char *printed;  // before the fatal text
    } cases[] = {
        {"no warning", [] {}, ""},
        {"two warnings",
         [] {
             KVelog(0, "Word longer than 80 characters on line %d\n", 3);
             KVelog(0, "no line end");
         },
         "Word longer than 80 characters on line 3\nno line end\n"},
        {"an earlier step",
         [] {
             KVelog(0, "seekVal: 8\n");
             KVlog_new_step();
             KVelog(0, "the cause\n");
         },
         "the cause\n"},
        {"many warnings",
         [] {
             for (int i = 1; i <= 13; i++) KVelog(0, "warning %d\n", i);
         },
         "(3 earlier warnings are in error.log)\nwarning 4\nwarning 5\nwarning 6\nwarning 7\n"
         "warning 8\nwarning 9\nwarning 10\nwarning 11\nwarning 12\nwarning 13\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KVreset_logs();
        c.before();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(runs_fatal([] { KVelog(-1, "Error reading |%s|\n", "county.txt"); }));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.printed) + "Error reading |county.txt|\n");
        // The log itself is unchanged: each message once, in order.
        std::string log = error_log();
        EXPECT_EQ(log.substr(log.size() - 27), "Error reading |county.txt|\n");
    }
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

TEST(PrintableText, ControlBytesAreWrittenAsHex)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Autauga County", "Autauga County"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\tb\r\n", "a\\x09b\\x0d\\x0a"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        {"Do\xc3\xb1" "a Ana", "Do\xc3\xb1" "a Ana"},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(printable_text(in), out) << out;
}
