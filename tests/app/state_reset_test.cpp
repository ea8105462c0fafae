// The reset between sessions of one process: every state record back to its start, so that a
// second session, after a first that mapped, picked, ranked on the dials and changed views,
// shows and does exactly what the first did.
#include "program_session.h"
#include "test_support.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/data/stats_db.h"
#include "app/startup.h"
#include "app/views/view_layout.h"
#include "toolkit/toolkit.h"

#include <cstring>
#include <string>
#include <vector>

using namespace tw_session;

namespace {

class StateReset : public tw_test::TempDirTest {
protected:
    void TearDown() override
    {
        stop();
        tw_test::TempDirTest::TearDown();
    }
    // A click on the Min box of a slot of the dials.
    static std::string min_box(int slot)
    {
        int wx, wy, ax, ay;
        KVgetwindowspecs("SetRank", &wx, &wy, nullptr, nullptr, nullptr);
        const std::string area = "ValsLbl" + std::to_string(slot);
        KVgetdragareaspecs("SetRank", area.c_str(), &ax, &ay, nullptr, nullptr, nullptr, nullptr);
        return "click " + std::to_string(wx + ax + 2) + " " + std::to_string(wy + ay + 4) + "\n";
    }
    // One session from start-up: the screen after each step.
    std::vector<std::vector<unsigned char>> session(const std::string &app)
    {
        std::vector<std::vector<unsigned char>> screens;
        start(app);
        screens.push_back(screen());
        run(choose_item("Cnty", "One"));
        run(pick_list_row("PickRect1", 1) + pick_list_row("PickRect2", 0));
        run(click_button("PickList", "Done"));
        screens.push_back(screen());
        run(choose_item("Cnty", "Rank"));
        run(pick_list_row("PickRect1", 1) + pick_list_row("PickRect2", 0) + pick_list_row("PickRect2", 1));
        run(click_button("PickList", "Done"));
        screens.push_back(screen());
        run(click_button("SetRank", "Done"));
        screens.push_back(screen());
        run(choose_item("View", "GrSp"));
        screens.push_back(screen());
        run(choose_item("View", "RaMa"));
        run(min_box(0));  // a live step: the first statistic's target at its minimum
        screens.push_back(screen());
        run(click_button("SetRank", "RankCancel"));
        screens.push_back(screen());
        return screens;
    }
};

TEST_F(StateReset, ASecondSessionShowsAndDoesWhatTheFirstDid)
{
    const std::string app = lay_out(dir_ + "/tree");
    const auto first = session(app);
    EXPECT_EQ(ProgramState, METRIC_SHOWN);  // the first session changed what is on show

    reset_program_state();
    EXPECT_EQ(DivType, NO_TYPE);
    EXPECT_EQ(ProgramState, NOTHING_SHOWN);
    EXPECT_EQ(RankRec, nullptr);
    EXPECT_STREQ(ViewPair, "GrMa");
    EXPECT_STREQ(DataPath, "../dbase/");
    EXPECT_EQ(UseBstore, 1);
    EXPECT_EQ(HighlightCnty, NO_HIGHLIGHT);
    EXPECT_EQ(Dctfp, nullptr);
    EXPECT_EQ(DctFileNum, -1);
    EXPECT_TRUE(ListRecs.empty());
    EXPECT_TRUE(DataFileList.file_recs.empty());

    const auto second = session(app);
    ASSERT_EQ(first.size(), second.size());
    for (size_t k = 0; k < first.size(); k++) EXPECT_TRUE(first[k] == second[k]) << "step " << k;
}

}  // namespace
