// The program's screen on the bundled data: start-up to the end of the introduction, the
// menus, help, the view pairs, preferences and redraws, replayed headless in this process.
#include "program_session.h"
#include "test_support.h"

#include "app/commands/app_state.h"
#include "app/commands/command_table.h"
#include "app/config.h"
#include "app/data_model.h"
#include "app/map_drawing.h"
#include "app/views/view_layout.h"
#include "toolkit/interface_model.h"
#include "toolkit/toolkit.h"

#include <cstring>
#include <string>

using namespace tw_session;

namespace {

class ProgramScreen : public tw_test::TempDirTest {
protected:
    void SetUp() override { tw_test::TempDirTest::SetUp(); }
    void TearDown() override
    {
        stop();
        tw_test::TempDirTest::TearDown();
    }
    void begin(const SessionOptions &opt = {}) { start(lay_out(dir_ + "/tree", opt)); }
    static bool shown(const char *w)
    {
        int active = 0;
        KVgetwindowspecs(w, nullptr, nullptr, nullptr, nullptr, &active);
        return active != 0;
    }
};

TEST_F(ProgramScreen, IntroductionShowsTitleGraphAndBothMapsWithNothingChosen)
{
    begin();
    EXPECT_TRUE(shown("Title"));
    EXPECT_TRUE(shown("GraphView"));
    EXPECT_TRUE(shown("Map"));
    EXPECT_STREQ(UpperWin, "GraphView");
    EXPECT_STREQ(LowerWin, "Map");
    EXPECT_EQ(KVgetcurrmsg(), 1);
    // Both maps show every county in the colour of "no statistic".
    int notype = KVconvertcolor("notypecol");
    int sx, sy, swd, sht, cx, cy, cwd, cht, mx, my;
    KVgetfieldrect("StMap", &sx, &sy, &swd, &sht, nullptr);
    KVgetfieldrect("CntyMap", &cx, &cy, &cwd, &cht, nullptr);
    KVgetwindowspecs("Map", &mx, &my, nullptr, nullptr, nullptr);
    EXPECT_GT(count_colour(mx + sx, my + sy, swd, sht, notype), swd * sht / 4);
    EXPECT_GT(count_colour(mx + cx, my + cy, cwd, cht, notype), cwd * cht / 2);
    for (int c = 0; c < 5; c++) {
        std::string name = "mapcol" + std::to_string(c);
        // Only the legend of the state map carries class colours.
        EXPECT_LT(count_colour(mx + cx, my + cy, cwd, cht, KVconvertcolor(name.c_str())), 1);
    }
    // The magnifier box: the county map field over magnification x 3.52, centred.
    EXPECT_EQ(CntyMapWd, 46);  // 322 / 7.04 = 45.7
    EXPECT_EQ(CntyMapHt, 25);  // 178 / 7.04 = 25.3
    EXPECT_EQ(CntyMapX, 300 / 2 - 46 / 2);
    EXPECT_EQ(CntyMapY, 178 / 2 - 25 / 2);
}

}  // namespace
