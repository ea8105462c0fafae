// Every writer of the program on a full or failing disk, on the bundled data: the setting,
// the ranking saved, the table saved, the ranking kept at quit, --csv and the import. The
// user is told what failed and why, in the cause's words, and nothing changes on disk: the
// old file stays, and no temporary or empty file is left. Also a link planted where --csv
// once put its temporary, and a private configuration staying private.
#include "program_session.h"
#include "test_support.h"

#include "app/commands/ranking_commands.h"
#include "app/data/config.h"
#include "app/data/csv_import.h"
#include "app/data/data_model.h"
#include "app/data/metric.h"
#include "app/data/ranking_file.h"
#include "toolkit/atomic_file.h"
#include "toolkit/help_screens.h"
#include "toolkit/toolkit.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw_session;
namespace fs = std::filesystem;

namespace {

// The write of a file whose name begins with FailName fails with FailErrno, as the disk
// would when its data is flushed.
std::string FailName;
int FailErrno = 0;
int fail_named_write(AtomicStep step, const char *path)
{
    if (step != ATOMIC_WRITE) return 0;
    return fs::path(path).filename().string().rfind(FailName, 0) == 0 ? FailErrno : 0;
}

class WriteFailures : public tw_test::TempDirTest {
protected:
    void SetUp() override
    {
        tw_test::TempDirTest::SetUp();
        app_ = lay_out(dir_ + "/tree", {}, true);  // its own data directory: the import writes there
        start(app_);
    }
    void TearDown() override
    {
        atomic_set_fault_hook(nullptr);
        stop();
        tw_test::TempDirTest::TearDown();
    }
    // Every file the program may write, with its contents (not the logs).
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> all;
        for (const std::string &d : {app_, dir_ + "/tree/dbase"})
            for (const auto &e : fs::directory_iterator(d)) {
                const std::string name = e.path().filename().string();
                if (name != "error.log" && name != "output.log")
                    all[e.path().string()] = fs::is_regular_file(e.path()) ? tw_test::read_file(e.path().string()) : "?";
            }
        return all;
    }
    static RankingDef a_ranking()
    {
        RankingDef def;
        def.kind = CNTY;
        for (const char *name : {"Unemployment_rate", "Income_1980"}) {
            RankStatT r;
            r.stat = stat_index(name);
            r.target = Stats.list[r.stat].cntymean;
            r.weight = 50;
            r.min = 0;
            r.max = 1;
            def.stats.push_back(r);
        }
        return def;
    }
    // The three message lines when help message n is on show, "" when another is.
    static std::string message_lines(int n)
    {
        if (KVgetcurrmsg() != n) return "";
        std::string lines;
        for (int k = 0; k < 3; k++) lines += std::string(KVgetmsg(("hm" + std::to_string(10 * n + k)).c_str())) + "\n";
        return lines;
    }
    std::string app_;
};

TEST_F(WriteFailures, EveryWriterSaysWhyAndChangesNothing)
{
    ASSERT_TRUE(apply_ranking(a_ranking()));
    tw_test::write_file(app_ + "/mine.twr", "an older ranking\n");
    tw_test::write_file(app_ + "/last.twr", "the ranking of the run before\n");
    tw_test::write_file(app_ + "/out.csv", "an older table\n");
    tw_test::write_file(app_ + "/in.csv", "fips,v\n01001,1\n01003,2\n");
    ASSERT_TRUE(write_ranking_file((app_ + "/r.twr").c_str(), a_ranking()));

    struct Writer {
        const char *what, *file;  // the file written, as its temporary's name begins
    };
    const Writer writers[] = {
        {"setting", "config.kvc."}, {"ranking saved", "mine.twr."},   {"table saved", "tarnwk"},
        {"ranking kept at quit", "last.twr."}, {"--csv", "out.csv."}, {"import", "config.kvc."},
    };
    const struct {
        int err;
        const char *words;
    } causes[] = {{ENOSPC, "the disk is full"}, {EIO, "input/output error"}};
    const char *const class_items[] = {"NBr", "SDv"};  // a change of setting each time

    for (const Writer &w : writers) {
        for (size_t c = 0; c < 2; c++) {
            SCOPED_TRACE(std::string(w.what) + ", " + causes[c].words);
            const auto before = files();
            const size_t log_before = tw_test::error_log().size();
            FailName = w.file;
            FailErrno = causes[c].err;
            atomic_set_fault_hook(fail_named_write);
            std::string told;  // what the user is told: the message lines, the terminal, the import's reason
            const std::string what = w.what;
            if (what == "setting") {
                run(choose_item("Prefs", class_items[c]));
                told = message_lines(64);
                EXPECT_NE(told.find("|config.kvc|"), std::string::npos) << told;
            } else if (what == "ranking saved") {
                run(choose_item("File", "RankSave"));
                run("type mine\nkey enter\n");
                EXPECT_TRUE(shown("alert"));
                told = message_lines(65);
                EXPECT_NE(told.find("|mine.twr|"), std::string::npos) << told;
                run(click_button("alert", "AlertOK"));
            } else if (what == "table saved") {
                run(choose_item("File", "Table"));
                EXPECT_TRUE(shown("alert"));
                told = message_lines(66);
                EXPECT_NE(told.find("|tarnwk00.csv|"), std::string::npos) << told;
                run(click_button("alert", "AlertOK"));
            } else if (what == "ranking kept at quit") {
                testing::internal::CaptureStderr();
                keep_last_ranking();
                told = testing::internal::GetCapturedStderr();
                EXPECT_NE(told.find("last.twr|"), std::string::npos) << told;
            } else if (what == "--csv") {
                testing::internal::CaptureStderr();
                EXPECT_EQ(rank_to_csv(app_ + "/r.twr", app_ + "/out.csv"), 1);
                told = testing::internal::GetCapturedStderr();
                EXPECT_NE(told.find("tarnwick: cannot write |" + app_ + "/out.csv|"), std::string::npos) << told;
            } else {
                ImportOptions o;
                o.csv_path = "in.csv";
                o.subject = "Mine";
                ImportResult r;
                EXPECT_EQ(import_csv(o, &r, &told), 0);
                EXPECT_NE(told.find("|config.kvc|"), std::string::npos) << told;
            }
            atomic_set_fault_hook(nullptr);
            EXPECT_NE(told.find(causes[c].words), std::string::npos) << told;
            EXPECT_NE(tw_test::error_log().substr(log_before).find(causes[c].words), std::string::npos)
                << tw_test::error_log();
            EXPECT_EQ(files(), before);  // the old file as it was, no temporary, no empty file
        }
    }
}

// A link planted at the name --csv once wrote its temporary under is left alone, and so is
// the file it points to.
TEST_F(WriteFailures, CsvOutFollowsNoLinkPlantedAtItsTemporary)
{
    ASSERT_TRUE(write_ranking_file((app_ + "/r.twr").c_str(), a_ranking()));
    tw_test::write_file(dir_ + "/victim", "precious\n");
    const std::string out = dir_ + "/out.csv";
    ASSERT_EQ(::symlink((dir_ + "/victim").c_str(), (out + ".tmp").c_str()), 0);
    EXPECT_EQ(rank_to_csv(app_ + "/r.twr", out), 0);
    EXPECT_EQ(tw_test::read_file(dir_ + "/victim"), "precious\n");
    EXPECT_EQ(tw_test::read_file(out).rfind("rank,", 0), 0u) << tw_test::read_file(out);
    EXPECT_TRUE(fs::is_symlink(out + ".tmp"));
}

// A configuration only its owner may read stays so after a setting and after an import.
TEST_F(WriteFailures, APrivateConfigurationStaysPrivate)
{
    ASSERT_EQ(::chmod("config.kvc", 0600), 0);
    auto mode = [](const char *path = "config.kvc") {
        struct stat st;
        return ::stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
    };
    std::string error;
    ASSERT_EQ(remember_setting("classmethod=", "rank", &error), 1) << error;
    EXPECT_EQ(mode(), 0600u);
    tw_test::write_file("in.csv", "fips,v\n01001,1\n");
    ImportOptions o;
    o.csv_path = "in.csv";
    o.subject = "Private";
    ImportResult r;
    ASSERT_EQ(import_csv(o, &r, &error), 1) << error;
    EXPECT_EQ(mode(), 0600u);
    EXPECT_EQ(mode("config.kvc.bak"), 0600u);  // the configuration as it was, as private
    EXPECT_NE(tw_test::read_file("config.kvc").find("classmethod= rank\n"), std::string::npos);
}

}  // namespace
