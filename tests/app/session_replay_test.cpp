// A session script replayed by the program itself (`tarnwick --headless --script`) draws
// the same screens as the same inputs delivered to the program in this process: the
// command-line replay is a faithful stand-in for the program, for users and for tests.
#include "program_session.h"
#include "test_support.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <sys/wait.h>

using namespace tw_session;

namespace {

struct Replay {
    const char *name;
    std::vector<std::string> config_lines;
    const char *script;  // inputs after start-up; the screen is compared at their end
};

// Start-up in this process ends with an expose and two ticks; the program's own replay
// starts with the same.
const char *const StartUp = "expose\nticks 2\n";

const Replay Replays[] = {
    {"introduction", {"introhelpdesired= false"}, ""},
    {"introduction with its help screen", {"introhelpdesired= true"}, "ticks 3\n"},
    {"help screen closed with Done", {"introhelpdesired= true"}, "ticks 3\nclick 539 375\nticks 3\n"},
    {"menu opened over the maps", {"introhelpdesired= false"}, "click 170 10\nticks 3\n"},
    // Counties, "Map one statistic...", the second subject, its second statistic, Done,
    // then the pointer over a county.
    {"a county statistic mapped",
     {"introhelpdesired= false"},
     "click 252 10\nclick 220 31\nclick 60 74\nclick 300 74\nclick 583 180\nticks 2\n"
     "move 470 330\n"},
};

class SessionReplay : public tw_test::TempDirTest {
protected:
    void TearDown() override
    {
        stop();
        tw_test::TempDirTest::TearDown();
    }
};

TEST_F(SessionReplay, ProgramReplayDrawsWhatTheProgramInThisProcessDraws)
{
    const std::string program = std::string(TW_BINARY_DIR) + "/tarnwick";
    if (!tw_test::file_exists(program)) GTEST_SKIP() << "tarnwick is not built";
    std::vector<std::string> screens;
    for (size_t i = 0; i < sizeof Replays / sizeof Replays[0]; i++) {
        const Replay &r = Replays[i];
        SCOPED_TRACE(r.name);
        SessionOptions opt;
        opt.config_lines = r.config_lines;
        const std::string n = std::to_string(i);

        // The program, replaying the script in a tree of its own.
        const std::string replay_app = lay_out(dir_ + "/replay" + n, opt);
        tw_test::write_file(replay_app + "/session.txt",
                            std::string(StartUp) + r.script + "screenshot screen.png\nend\n");
        const std::string cmd = "cd '" + replay_app + "' && '" + program +
                                "' --headless --script session.txt > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << tw_test::read_file(replay_app + "/out.txt");

        // The same inputs here.
        const std::string here_app = lay_out(dir_ + "/here" + n, opt);
        start(here_app);
        run(r.script);
        ASSERT_TRUE(save_png(here_app + "/screen.png"));
        stop();

        const std::string replayed = tw_test::read_file(replay_app + "/screen.png");
        ASSERT_FALSE(replayed.empty());
        EXPECT_TRUE(replayed == tw_test::read_file(here_app + "/screen.png"))
            << "the replayed screen differs from the framebuffer";
        screens.push_back(replayed);
    }
    // Every script changed the screen: the comparisons above were of different pictures.
    for (size_t i = 1; i < screens.size(); i++) EXPECT_NE(screens[i], screens[i - 1]) << i;
}

}  // namespace
