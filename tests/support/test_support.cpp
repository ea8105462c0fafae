#include "test_support.h"

#include "toolkit/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tw_test {

static void throwing_hook(int status) { throw FatalExit{status}; }

bool runs_fatal(const std::function<void()> &fn, int *status)
{
    KVset_fatal_hook(throwing_hook);
    try {
        fn();
    } catch (const FatalExit &e) {
        if (status) *status = e.status;
        return true;
    }
    return false;
}

void write_file(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

std::string error_log() { return read_file("error.log"); }

std::string source_dir() { return TW_SOURCE_DIR; }

void TempDirTest::SetUp()
{
    setenv("TARNWICK_HEADLESS", "1", 1);
    old_cwd_ = std::filesystem::current_path().string();
    char tmpl[] = "/tmp/tarnwick-test-XXXXXX";
    char *d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    dir_ = d;
    std::filesystem::current_path(dir_);
    KVreset_logs();
    KVset_fatal_hook(throwing_hook);
}

void TempDirTest::TearDown()
{
    KVreset_logs();
    KVset_fatal_hook(nullptr);
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace tw_test
