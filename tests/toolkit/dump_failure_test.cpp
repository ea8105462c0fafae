// Screen dumps that fail: each format through the atomic file, a fault at each of its steps
// or a write refused by the system, and what is left and said afterwards.
#include "test_support.h"

#include "screen_fixture.h"
#include "toolkit/atomic_file.h"
#include "toolkit/drawing.h"
#include "toolkit/log.h"
#include "toolkit/screen_dump.h"
#include "toolkit_fixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tw_test;
namespace fs = std::filesystem;

namespace {

const int Kinds[] = {1, 2, 3, 4, 5};  // BMP, grey and colour PostScript, GIF, PNG

// Every name in the working directory but the logs and the interface file.
std::vector<std::string> names_here()
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(".")) {
        const std::string n = e.path().filename().string();
        if (n != "error.log" && n != "output.log" && n != "test.inf") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string first_name(int kind) { return std::string("tarnwk00") + dump_extension(kind); }

AtomicStep FailAt;
int FailWith;
int fail_one_step(AtomicStep step, const char *) { return step == FailAt ? FailWith : 0; }

// Another program saves a dump under the name ours is about to take, once.
int other_program_takes_the_name(AtomicStep step, const char *path)
{
    if (step != ATOMIC_RENAME) return 0;
    write_file(path, "another program's dump");
    atomic_set_fault_hook(nullptr);
    return 0;
}

class DumpFailureTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        init();
        // The test screen, so that every format makes a file of some size.
        const auto px = tw_fixture::screen();
        KVPset_clip_rect(0, 0, 640, 480);
        for (int y = 0; y < 480; y++) KVPfastrow(0, y, &px[static_cast<size_t>(y) * 640], 640);
    }
    void TearDown() override
    {
        atomic_set_fault_hook(nullptr);
        ToolkitTest::TearDown();
    }

    // A dump that works after one that failed takes the first name, as if none had been tried.
    static void expect_next_dump_takes_00(int kind)
    {
        char name[81] = "tarnwk";
        ASSERT_EQ(KVdumpscreen(name, kind), 1);
        EXPECT_EQ(name, first_name(kind));
        EXPECT_GT(fs::file_size(name), 0u);
        fs::remove(name);
    }
};

}  // namespace

// A fault at any step of the writer, in every format: no dump, no file of any kind left,
// the cause reported and logged in words, and the next dump takes tarnwk00.
TEST_F(DumpFailureTest, AFaultAtAnyStepLeavesNoFileAndSaysWhy)
{
    const struct {
        AtomicStep step;
        int err;
        const char *words;
    } faults[] = {
        {ATOMIC_CREATE, EACCES, "permission denied"},
        {ATOMIC_WRITE, ENOSPC, "the disk is full"},
        {ATOMIC_SYNC, EIO, "input/output error"},
        {ATOMIC_RENAME, ENOSPC, "the disk is full"},
        {ATOMIC_WRITE, EIO, "input/output error"},
    };
    for (int kind : Kinds) {
        for (const auto &f : faults) {
            SCOPED_TRACE(first_name(kind) + " " + std::strerror(f.err) + " at step " + std::to_string(f.step));
            KVreset_logs();
            FailAt = f.step;
            FailWith = f.err;
            atomic_set_fault_hook(fail_one_step);
            char name[81] = "tarnwk";
            EXPECT_EQ(KVdumpscreen(name, kind), 0);
            atomic_set_fault_hook(nullptr);
            EXPECT_STREQ(name, "tarnwk");
            EXPECT_EQ(KVdumpfailure().err, f.err);
            EXPECT_EQ(KVdumpfailure().name, first_name(kind));
            EXPECT_EQ(names_here(), std::vector<std::string>{});
            const std::string log = error_log();
            EXPECT_NE(log.find("Cannot save the screen as |" + first_name(kind) + "|: " + atomic_cause(f.err)),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("Error:  Screen not copied to output file.\n"), std::string::npos);
            expect_next_dump_takes_00(kind);
        }
    }
}

// A write the system refuses while the picture is being written (here a file size limit, as
// a full disk would refuse it) is reported with its own cause, whichever writer met it.
TEST_F(DumpFailureTest, AWriteRefusedMidwayIsReportedWithItsCause)
{
    constexpr rlim_t kLimit = 4096;
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The limit and the signal are put back however the case ends: the cases after it share
    // the process.
    struct Restore {
        struct rlimit limit;
        void (*handler)(int);
        ~Restore()
        {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
        }
    } restore{old, std::signal(SIGXFSZ, SIG_IGN)};  // the write fails instead
    for (int kind : Kinds) {
        SCOPED_TRACE(first_name(kind));
        KVreset_logs();
        struct rlimit small = old;
        small.rlim_cur = kLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        char name[81] = "tarnwk";
        const int ok = KVdumpscreen(name, kind);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(KVdumpfailure().err, EFBIG) << std::strerror(KVdumpfailure().err);
        EXPECT_EQ(names_here(), std::vector<std::string>{});
        EXPECT_NE(error_log().find(atomic_cause(EFBIG)), std::string::npos) << error_log();

        char again[81] = "tarnwk";
        ASSERT_EQ(KVdumpscreen(again, kind), 1);
        EXPECT_EQ(again, first_name(kind));
        EXPECT_GT(fs::file_size(again), kLimit) << "the limit must fall inside the file";
        fs::remove(again);
    }
}

// The name is taken by another program between our check and our rename: its file stays as
// it is and ours takes the next name.
TEST_F(DumpFailureTest, ANameTakenMeanwhileSendsTheDumpToTheNext)
{
    atomic_set_fault_hook(other_program_takes_the_name);
    char name[81] = "tarnwk";
    ASSERT_EQ(KVdumpscreen(name, 5), 1);
    atomic_set_fault_hook(nullptr);
    EXPECT_STREQ(name, "tarnwk01.png");
    EXPECT_EQ(read_file("tarnwk00.png"), "another program's dump");
    EXPECT_EQ(read_file("tarnwk01.png").substr(1, 3), "PNG");
    EXPECT_EQ(names_here(), (std::vector<std::string>{"tarnwk00.png", "tarnwk01.png"}));
    EXPECT_EQ(KVdumpfailure().err, 0);
}

// Only a folder whose hundred names are all taken is reported as such.
TEST_F(DumpFailureTest, AllNamesTakenIsItsOwnFailure)
{
    for (int n = 0; n < 100; n++) {
        char taken[32];
        std::snprintf(taken, sizeof taken, "tarnwk%02d.bmp", n);
        write_file(taken, "");
    }
    char name[81] = "tarnwk";
    EXPECT_EQ(KVdumpscreen(name, 1), 0);
    EXPECT_EQ(KVdumpfailure().err, EEXIST);
    EXPECT_EQ(KVdumpfailure().name, "");
    EXPECT_NE(error_log().find("All names |tarnwk00.bmp| to |tarnwk99.bmp| are taken.\n"), std::string::npos);
    EXPECT_EQ(read_file("tarnwk00.bmp"), "");
    fs::remove("tarnwk42.bmp");
    ASSERT_EQ(KVdumpscreen(name, 1), 1);
    EXPECT_STREQ(name, "tarnwk42.bmp");
}
