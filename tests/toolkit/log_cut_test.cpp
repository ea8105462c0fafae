// error.log when the disk fills under it: a message cut part-way leaves the next one on a
// line of its own, and a fatal message ends the log's last line. The disk is filled by a
// file size limit in a child process, so a write stops at a byte the test chooses.
#include "test_support.h"

#include "toolkit/log.h"

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw_test;

namespace {

const std::string kBanner = std::string("Kelvan Interface Handler Library Version ") + KV_LIBRARY_VERSION + "\n";

class LogCutTest : public TempDirTest {};

// In a child: "first" whole, then the file may grow by only 5 bytes of the second message,
// then the disk has room again for the third.
int write_with_a_full_disk()
{
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    KVelog(0, "first\n");
    rlimit was{};
    if (::getrlimit(RLIMIT_FSIZE, &was) != 0) return 2;
    rlimit small = was;
    small.rlim_cur = (kBanner + "first\n").size() + 5;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
    KVelog(0, "a second message cut by the full disk\n");
    if (::setrlimit(RLIMIT_FSIZE, &was) != 0) return 2;
    KVelog(0, "third\n");
    return 0;
}

TEST_F(LogCutTest, AMessageAfterACutOneStartsOnItsOwnLine)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(write_with_a_full_disk());
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(error_log(), kBanner + "first\na sec\nthird\n");
}

TEST_F(LogCutTest, AFatalMessageEndsTheLastLine)
{
    testing::internal::CaptureStdout();  // the message goes to the terminal too
    EXPECT_TRUE(runs_fatal([] { KVelog(-1, "Out of memory for county records"); }));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error_log(), kBanner + "Out of memory for county records\n");
}

}  // namespace
