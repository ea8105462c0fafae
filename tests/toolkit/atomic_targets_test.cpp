// Targets of the one writer that are not plain files: a link stays a link (the file it names
// is replaced), a device is written through and stays a device, a folder is refused.
#include "toolkit/atomic_file.h"

#include "test_support.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw_test;
namespace fs = std::filesystem;

namespace {

class AtomicTargetsTest : public TempDirTest {};

TEST_F(AtomicTargetsTest, ALinkedTargetStaysALinkToTheFileReplaced)
{
    fs::create_directory("real");
    write_file("real/table.csv", "old\n");
    ASSERT_EQ(::symlink("real/table.csv", "table.csv"), 0);
    ASSERT_EQ(atomic_write("table.csv", std::string("new\n")), 0);
    EXPECT_TRUE(fs::is_symlink("table.csv"));
    EXPECT_EQ(read_file("real/table.csv"), "new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("real"), fs::directory_iterator()), 1);  // no temporary
}

TEST_F(AtomicTargetsTest, ADeviceIsWrittenThroughAndAFolderRefused)
{
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    ASSERT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(atomic_write("/dev/null", std::string("gone\n")), 0);
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));  // never a file renamed over it
    if (::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        EXPECT_EQ(atomic_write("/dev/full", std::string("no room\n")), ENOSPC);
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    fs::create_directory("out.csv");
    EXPECT_EQ(atomic_write("out.csv", std::string("x\n")), EISDIR);
    EXPECT_TRUE(fs::is_directory("out.csv"));
    for (const auto &e : fs::directory_iterator("."))  // no temporary beside it
        EXPECT_TRUE(e.path().filename() == "out.csv" || e.path().filename() == "error.log") << e.path();
}

}  // namespace
