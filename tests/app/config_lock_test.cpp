// A remembered setting and an import both rewrite the configuration: under the data
// directory's lock each waits for the other and reads the file afresh, so neither loses what
// the other wrote. The other writer is a child process started before the lock is taken,
// let go at the moment the first writer holds it, and known to be waiting through a pipe.
#include "app/data/config.h"
#include "app/data/csv_import.h"
#include "app/data/data_lock.h"
#include "app/data/data_model.h"
#include "app/data/data_writers.h"
#include "dataset_fixture.h"
#include "import_fixture.h"
#include "test_support.h"
#include "toolkit/atomic_file.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tw_test::read_file;
using tw_test::write_file;

// The pipes between the test and the other writer: "go" to it, "waiting" from it.
int GoPipe[2] = {-1, -1}, WaitingPipe[2] = {-1, -1};
// Whether the other writer was let go in this case.
bool LetGo = false;

// In the child: says that it waits for the lock, the first time, and waits on (long enough
// for any machine, and well within the test's time: the test lets go of the lock as soon
// as it hears).
bool say_waiting(int waited_ms)
{
    if (waited_ms == 0 && ::write(WaitingPipe[1], "w", 1) != 1) return false;
    return waited_ms < 30000;
}

// In the test: the child is let go and heard waiting for the lock the test holds.
void let_the_other_wait()
{
    if (LetGo) return;
    LetGo = true;
    char c;
    // The end of the pipe, when the other ended without waiting, fails the test, not hangs it.
    if (::write(GoPipe[1], "g", 1) != 1 || ::read(WaitingPipe[0], &c, 1) != 1)
        ADD_FAILURE() << "the other writer did not wait for the lock";
}

class ConfigLockTest : public tw_test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        tw_test::DatasetSpec spec = tw_test::small_dataset(0, 0, 1, 2);
        spec.states = {{1, "Alabama", "AL", 3}, {2, "Alaska", "AK", 2}};
        tw_test::write_dataset(spec);
        load();
        write_file("in.csv", "fips,v\n01001,1\n");
        LetGo = false;
        ASSERT_EQ(::pipe(GoPipe), 0);
        ASSERT_EQ(::pipe(WaitingPipe), 0);
    }
    void TearDown() override
    {
        set_data_lock_wait_hook(nullptr);
        set_import_fault_hook(nullptr);
        atomic_set_fault_hook(nullptr);
        for (int *fd : {&GoPipe[0], &GoPipe[1], &WaitingPipe[0], &WaitingPipe[1]})
            if (*fd >= 0) ::close(*fd), *fd = -1;
        ImportTest::TearDown();
    }
    // A child that, once let go, runs writer and ends with 0 when it succeeded.
    static pid_t other_writer(int (*writer)())
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(WaitingPipe[0]);
            ::close(GoPipe[1]);
            char c;
            set_data_lock_wait_hook(say_waiting);
            const bool ok = ::read(GoPipe[0], &c, 1) == 1 && writer() == 1;
            ::_exit(ok ? 0 : 1);
        }
        // Each end in one process only: a child that is gone closes its ends.
        ::close(WaitingPipe[1]);
        ::close(GoPipe[0]);
        WaitingPipe[1] = GoPipe[0] = -1;
        return pid;
    }
    static int exit_status(pid_t pid)
    {
        // A child never let go reads the end of its pipe and fails, rather than waits.
        if (GoPipe[1] >= 0) ::close(GoPipe[1]), GoPipe[1] = -1;
        int status = -1;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int import_mine()
    {
        ImportOptions o;
        o.csv_path = "in.csv";
        o.subject = "Mine";
        ImportResult r;
        std::string error;
        return import_csv(o, &r, &error);
    }
    static int remember_rank() { return remember_setting("classmethod=", "rank"); }
    // The configuration names the subject and keeps the setting, and the next start loads both.
    static void expect_both()
    {
        const std::string config = read_file("config.kvc");
        EXPECT_NE(config.find("DataSection= mine |Mine|\n"), std::string::npos) << config;
        EXPECT_NE(config.find("classmethod= rank\n"), std::string::npos) << config;
        load();
        EXPECT_EQ(DataFileList.n_files, 2);
    }
};

// The import is about to put its configuration in place when a setting is remembered.
TEST_F(ConfigLockTest, ASettingRememberedDuringAnImportKeepsBoth)
{
    const pid_t child = other_writer(remember_rank);
    set_import_fault_hook([](const char *, const char *to) {
        if (std::string(to) == "config.kvc") let_the_other_wait();
        return 0;
    });
    EXPECT_EQ(import_mine(), 1);
    EXPECT_EQ(exit_status(child), 0);
    expect_both();
}

// A setting is about to put the configuration in place when an import finishes.
TEST_F(ConfigLockTest, AnImportFinishingDuringASettingKeepsBoth)
{
    const pid_t child = other_writer(import_mine);
    atomic_set_fault_hook([](AtomicStep step, const char *path) {
        if (step == ATOMIC_RENAME && std::string(path) == "config.kvc") let_the_other_wait();
        return 0;
    });
    EXPECT_EQ(remember_rank(), 1);
    atomic_set_fault_hook(nullptr);
    EXPECT_EQ(exit_status(child), 0);
    expect_both();
}

// The configuration's lock held for a moment is waited for; held on, it is named with its
// holder, and the configuration stays as it was.
TEST_F(ConfigLockTest, AHeldLockIsWaitedForThenNamed)
{
    static DataLock *held = nullptr;
    DataLock import_lock;
    std::string error;
    ASSERT_TRUE(lock_configuration("import", &import_lock, &error)) << error;
    held = &import_lock;
    set_data_lock_wait_hook([](int) {
        unlock_data_directory(held);  // the import is done
        return true;
    });
    EXPECT_EQ(remember_setting("classmethod=", "rank", &error), 1) << error;

    const std::string before = read_file("config.kvc");
    set_data_lock_wait_hook([](int) { return false; });
    ASSERT_TRUE(lock_configuration("import", &import_lock, &error)) << error;
    EXPECT_EQ(remember_setting("classmethod=", "value", &error), 0);
    EXPECT_NE(error.find("another import is writing to . (process " + std::to_string(::getpid()) + " holds |" +
                         CONFIG_LOCK_NAME + "|)"),
              std::string::npos)
        << error;
    EXPECT_NE(tw_test::error_log().find(error), std::string::npos);
    unlock_data_directory(&import_lock);

    DataLock setting_lock;
    ASSERT_TRUE(lock_configuration("setting", &setting_lock, &error)) << error;
    ImportOptions o;
    o.csv_path = "in.csv";
    o.subject = "Mine";
    ImportResult r;
    EXPECT_EQ(import_csv(o, &r, &error), 0);
    EXPECT_NE(error.find("another program remembering a setting is writing to"), std::string::npos) << error;
    EXPECT_EQ(read_file("config.kvc"), before);
}

// Two programs writing one file at once leave one of the two files, whole.
TEST_F(ConfigLockTest, TwoWritersOfOneFileLeaveOneWholeFile)
{
    const std::string mine(300000, 'a'), theirs(200000, 'b');
    static pid_t child;
    static const std::string *other = nullptr;
    child = -1;
    other = &theirs;
    // At the moment this writer's file is whole under its temporary name, the other writes
    // the same file from start to end.
    atomic_set_fault_hook([](AtomicStep step, const char *path) {
        if (step == ATOMIC_RENAME && std::string(path) == "table.csv" && child < 0) {
            child = ::fork();
            if (child == 0) {
                atomic_set_fault_hook(nullptr);
                ::_exit(write_whole_file("table.csv", *other) == 1 ? 0 : 1);
            }
            int status = -1;
            ::waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ADD_FAILURE() << "the other writer failed";
        }
        return 0;
    });
    EXPECT_EQ(write_whole_file("table.csv", mine), 1);
    atomic_set_fault_hook(nullptr);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(read_file("table.csv") == mine);  // the last to rename wins, whole
    int tables = 0;
    for (const auto &e : std::filesystem::directory_iterator(".")) tables += e.path().filename().string().rfind("table.csv", 0) == 0;
    EXPECT_EQ(tables, 1);  // no temporary of either is left
}

}  // namespace
