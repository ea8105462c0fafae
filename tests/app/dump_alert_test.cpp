// A screen dump that fails, in the whole program: the alert says which file could not be
// written and why, nothing is left behind, and the next dump takes the first name.
#include "program_session.h"
#include "test_support.h"

#include "app/commands/main_commands.h"
#include "app/views/dialogs.h"
#include "platform/platform.h"
#include "toolkit/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tw_session;
namespace fs = std::filesystem;

namespace {

// The dumps' files and temporaries in the working directory.
std::vector<std::string> dump_files()
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator("."))
        if (e.path().filename().string().rfind("tarnwk", 0) == 0) names.push_back(e.path().filename().string());
    return names;
}

AtomicStep FailAt;
int FailWith;
// Only the dumps fail: whatever else the program writes meanwhile is written.
int fail_dumps(AtomicStep step, const char *path)
{
    return step == FailAt && fs::path(path).filename().string().rfind("tarnwk", 0) == 0 ? FailWith : 0;
}

class DumpAlert : public tw_test::TempDirTest {
protected:
    void SetUp() override
    {
        tw_test::TempDirTest::SetUp();
        start(lay_out(dir_ + "/tree"));
    }
    void TearDown() override
    {
        atomic_set_fault_hook(nullptr);
        stop();
        tw_test::TempDirTest::TearDown();
    }
};

}  // namespace

TEST_F(DumpAlert, TheAlertNamesTheFileAndTheCause)
{
    const struct {
        const char *item;  // of the format menu
        const char *file;
    } formats[] = {{"BMP", "tarnwk00.bmp"}, {"PSG", "tarnwk00.ps"}, {"PSC", "tarnwk00.ps"},
                   {"GIF", "tarnwk00.gif"}, {"PNG", "tarnwk00.png"}};
    // The cause, on two lines when one does not hold it (then without the pointer to the log).
    const struct {
        AtomicStep step;
        int err;
        const char *third, *fourth;
    } faults[] = {{ATOMIC_WRITE, ENOSPC, "the disk is full", "error.log has the details."},
                  {ATOMIC_SYNC, EIO, "the disk could not be written (an input/output", "error)"},
                  {ATOMIC_CREATE, EACCES, "permission denied", "error.log has the details."}};
    for (const auto &f : formats) {
        run(choose_item("File", "Dump"));
        run(choose_item("GFFormat", f.item));
        run(click_button("Dump", "DumpOK"));
        ASSERT_TRUE(shown("DumpResults"));
        run(click_button("DumpResults", "DumpResOK"));
        fs::remove(f.file);
        for (const auto &fault : faults) {
            SCOPED_TRACE(std::string(f.item) + " " + std::strerror(fault.err));
            const std::string cause = atomic_cause(fault.err);
            FailAt = fault.step;
            FailWith = fault.err;
            atomic_set_fault_hook(fail_dumps);
            run("key ctrl+s\n");
            atomic_set_fault_hook(nullptr);
            EXPECT_EQ(DumpSuccess, 0);
            ASSERT_TRUE(shown("alert"));
            EXPECT_FALSE(shown("DumpResults"));
            EXPECT_EQ(alert_lines(), (std::vector<std::string>{"The picture could not be saved.",
                                                               std::string(f.file) + " could not be written:",
                                                               fault.third, fault.fourth}));
            EXPECT_EQ(dump_files(), std::vector<std::string>{}) << "no file, empty or temporary, is left";
            EXPECT_NE(tw_test::error_log().find(cause), std::string::npos);
            // A redraw of the whole screen shows the same alert.
            const std::vector<unsigned char> before = screen();
            run("expose\n");
            EXPECT_TRUE(screen() == before);
            run(click_button("alert", "AlertOK"));
            EXPECT_FALSE(shown("alert"));

            run("key ctrl+s\n");
            EXPECT_EQ(DumpSuccess, 1);
            EXPECT_STREQ(DumpFileName, f.file);
            EXPECT_STREQ(KVPoffered_file(), f.file);
            ASSERT_TRUE(shown("DumpResults"));
            run(click_button("DumpResults", "DumpResOK"));
            fs::remove(f.file);
        }
    }
}

// Only a folder where every name is taken says so.
TEST_F(DumpAlert, EveryNameTakenIsSaidAsSuch)
{
    for (int i = 0; i < 100; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "tarnwk%02d.png", i);
        tw_test::write_file(name, "x");
    }
    run("key ctrl+s\n");
    ASSERT_TRUE(shown("alert"));
    EXPECT_EQ(alert_lines(), (std::vector<std::string>{"The picture could not be saved.",
                                                       "All names tarnwk00 to tarnwk99 are taken:",
                                                       "move or delete some of them to save more."}));
    EXPECT_EQ(tw_test::read_file("tarnwk00.png"), "x");
}
