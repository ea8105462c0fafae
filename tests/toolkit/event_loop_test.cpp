#include "event_fixture.h"

#include "toolkit/interface_model.h"
#include "toolkit/log.h"

#include <string>
#include <vector>

using namespace tw_events;
using tw_test::error_log;
using tw_test::runs_fatal;
using Strings = std::vector<std::string>;

namespace {

// root holds ordinary, repeatable, disabled and menu buttons, two overlapping buttons and
// two nested drag areas; Panel (hidden at first) lies over the button Beneath.
// Menu clicks stay within 10 pixels of a menu's left edge, inside even the narrowest menu.
const char *const Interface = R"(
(navy 0 0 30)
(yellow 63 63 0)
BUTTONSTUFF(black 1 white dgray)
HIGHLIGHT(yellow)
FUNCTION(Ticker 0 0)
FUNCTION(KeyFn 0 0)
POPUP(Menu 200 100 lgray black dgray black 0 Cancel)
PLABEL(One 1 Item |One|)
PLABEL(Two 0 Item |Two|)
PLABEL(Three 1 Item |Three|)
POPUP(Checks 300 100 lgray black dgray black 1 Cancel)
PLABEL(A 1 Item |Alpha| 1)
PLABEL(B 1 Item |Beta|)
WINDOW(root 0 0 640 480 black lgray black 0 1 0)
BUTTON(Go |Go| 10 10 60 20 navy dgray lgray Press 1 1 0 Center)
BUTTON(Rep |Rep| 80 10 60 20 navy dgray lgray Press 1 1 1 Center)
BUTTON(Off |Off| 150 10 60 20 navy dgray lgray Press 1 0 0 Center)
BUTTON(MenuB |Menu| 220 10 60 20 navy dgray lgray @Menu 1 1 0 Center)
BUTTON(ChecksB |Checks| 290 10 60 20 navy dgray lgray @Checks 1 1 0 Center)
BUTTON(Under |Under| 10 40 100 40 navy dgray lgray Press 1 1 0 Center)
BUTTON(Over |Over| 50 50 100 40 navy dgray lgray Press 1 1 0 Center)
BUTTON(Beneath |Beneath| 310 310 60 20 navy dgray lgray Press 1 1 0 Center)
DRAGAREA(Area 10 200 100 60 white Drag 1)
DRAGAREA(Inner 40 220 30 20 white Drag 1)
WINDOW(Panel 300 300 200 100 black peach navy 2 0 0)
BUTTON(PGo |PGo| 10 10 50 20 navy dgray lgray Press 1 1 0 Center)
DRAGAREA(PArea 70 10 50 50 white Drag 1)
)";

enum { C_BLACK = 0, C_WHITE = 1, C_DGRAY = 2, C_LGRAY = 4 };

class EventLoop : public EventLoopTest {
protected:
    void SetUp() override
    {
        EventLoopTest::SetUp();
        init(Interface);
    }
};

int window_of(const char *name) { return getname(Win, InfState.numwindows, name, "window"); }

// The top inner edge of a bordered button: buttonTLcolor raised, buttonBRcolor pressed.
int top_edge(int x, int y) { return KVPget_pixel(x + 5, y + 1); }

}  // namespace

TEST_F(EventLoop, ClickCallsOnceOnReleaseAndDrawsThePress)
{
    EXPECT_EQ(top_edge(10, 10), C_WHITE);
    run("press 40 20\ntick 5\nmove 41 21\n");
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(KVPevent_loop_status().state, MOUSEDOWN_STATE);
    EXPECT_EQ(top_edge(10, 10), C_DGRAY);  // drawn pushed in

    run("release 41 21\n");
    EXPECT_EQ(Calls, Strings({"Press Go:0,0,0"}));
    EXPECT_EQ(top_edge(10, 10), C_WHITE);
    EXPECT_EQ(KVPevent_loop_status().state, NORMAL_STATE);
    ControlType lc{};
    KVgetlastcontrol(&lc);
    EXPECT_EQ(lc.type, WINDOW);
    EXPECT_STREQ(lc.gname, "root");
    EXPECT_STREQ(lc.control.name, "Go");
}

// What the user sees holds: a button drawn disabled takes no click until it is drawn
// enabled, whatever its status says. A drag area shows no status, so its own counts.
TEST_F(EventLoop, AButtonDrawnDisabledTakesNoClick)
{
    struct Step {
        const char *button;
        ButtonStatusType status;
        int draw;             // 1 the button drawn, 2 its window drawn again, 0 neither
        const char *at;
        const char *call;     // the call the click makes, or "" for none (a bell)
    };
    const Step steps[] = {
        {"Off", ENABLED, 0, "180 20", ""},            // enabled, still drawn disabled
        {"Off", ENABLED, 1, "180 20", "Press Off"},
        {"Off", DISABLED, 1, "180 20", ""},
        {"Off", ENABLED, 2, "180 20", "Press Off"},
        {"Go", DISABLED, 0, "40 20", ""},             // drawn enabled, disabled
        {"Go", ENABLED, 0, "40 20", "Press Go"},      // and back: as drawn
        {"Area", DISABLED, 0, "20 205", ""},
        {"Area", ENABLED, 0, "20 205", "Drag Area"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.button) + " " + std::to_string(s.status) + " " + std::to_string(s.draw));
        if (s.status == ENABLED)
            KVenablebutton("root", s.button, s.draw == 1);
        else
            KVdisablebutton("root", s.button, s.draw == 1);
        if (s.draw == 2) KVredrawnamedwindow("root");
        Calls.clear();
        const int bells = KVPbell_count();
        run(std::string("click ") + s.at + "\n");
        Strings made;  // the calls of the click, without inside and outside notices
        for (const std::string &c : Calls)
            if (c.back() != '4' && c.back() != '6') made.push_back(c.substr(0, c.find(':')));
        EXPECT_EQ(made, s.call[0] ? Strings({s.call}) : Strings());
        EXPECT_EQ(KVPbell_count() - bells, s.call[0] ? 0 : 1);
    }
}

TEST_F(EventLoop, ReleaseOutsideCallsNothingAndComingBackPressesAgain)
{
    run("press 40 20\nmove 40 100\n");
    EXPECT_EQ(top_edge(10, 10), C_WHITE);  // drawn released while outside
    run("release 40 100\n");
    EXPECT_TRUE(Calls.empty());

    run("press 40 20\nmove 40 100\nmove 45 20\n");
    EXPECT_EQ(top_edge(10, 10), C_DGRAY);
    run("release 45 20\n");
    EXPECT_EQ(Calls, Strings({"Press Go:0,0,0"}));
}

TEST_F(EventLoop, PressesWhereNoEnabledButtonLiesOnlyRing)
{
    // Nothing, a disabled button, and the outline of Go (not inside it).
    for (const char *at : {"500 150", "180 20", "10 20", "40 10"}) {
        int bells = KVPbell_count();
        run(std::string("click ") + at + "\n");
        EXPECT_EQ(KVPbell_count(), bells + 1) << at;
        EXPECT_EQ(KVPevent_loop_status().state, NORMAL_STATE) << at;
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(EventLoop, LaterButtonOrWindowTakesTheOverlap)
{
    run("click 70 60\n");  // Under and Over both
    EXPECT_EQ(Calls, Strings({"Press Over:0,0,0"}));

    KVdrawnamedwindow("Panel", NOBSTORE, 0);  // same level, later in the table
    Calls.clear();
    run("click 320 320\n");
    EXPECT_EQ(Calls, Strings({"Press PGo:0,0,0"}));
}

TEST_F(EventLoop, SecondPressWhileHeldIsIgnored)
{
    run("press 40 20\npress 70 60\nrelease 70 60\n");
    EXPECT_TRUE(Calls.empty());  // released outside Go; Over never pressed
}

TEST_F(EventLoop, ClickOnDragAreaSendsOnlyMouseClick)
{
    run("move 20 250\n");
    Calls.clear();
    run("press 20 250\ntick 3\nrelease 20 250\n");
    EXPECT_EQ(Calls, Strings({"Drag Area:10,50,5"}));
}

TEST_F(EventLoop, DragSendsInitProcessAndFinalWhereverTheReleaseIs)
{
    run("move 20 205\n");
    run("press 20 205\ntick\nmove 22 207\ntick 2\nmove 25 210\nmove 200 210\nmove 201 210\n"
        "release 300 300\n");
    EXPECT_EQ(calls_of("Drag Area"), Strings({
        "Drag Area:10,5,4",    // the first move: inside notice
        "Drag Area:12,7,1",    // the move after the press: DRAG_INIT
        "Drag Area:12,7,4",
        "Drag Area:15,10,2",   // DRAG_PROCESS on the next move, not on ticks
        "Drag Area:15,10,4",
        "Drag Area:190,10,6",  // leaving: MOUSE_OUTSIDE once, no DRAG_PROCESS outside
        "Drag Area:290,100,3", // DRAG_FINAL at the release, outside
    }));
    ControlType lc{};
    KVgetlastcontrol(&lc);
    EXPECT_STREQ(lc.control.name, "Area");
    EXPECT_EQ(KVPevent_loop_status().in_drag, 0);
}

TEST_F(EventLoop, DisabledDuringADragLeavesNoDragForTheNextPress)
{
    run("press 20 205\nmove 22 207\n");
    KVdisablebutton("root", "Area", 0);
    run("release 22 207\n");
    KVenablebutton("root", "Area", 0);
    Calls.clear();
    run("press 20 205\nmove 23 207\nrelease 23 207\n");
    Strings drags;
    for (const std::string &c : calls_of("Drag Area"))
        if (c.back() != '4') drags.push_back(c);
    EXPECT_EQ(drags, Strings({"Drag Area:13,7,1", "Drag Area:13,7,3"}));
}

TEST_F(EventLoop, InsideNoticesOnEveryMoveAndOutsideOnce)
{
    run("move 20 250\nmove 21 250\ntick 3\nmove 45 225\nmove 500 400\nmove 501 400\n");
    EXPECT_EQ(Calls, Strings({
        "Drag Area:10,50,4", "Drag Area:11,50,4",        // ticks send nothing
        "Drag Area:35,25,4", "Drag Inner:5,5,4",         // nested: both, in table order
        "Drag Area:490,200,6", "Drag Inner:460,180,6",
    }));
    for (int i = 0; i < MAX_INSIDE_AREAS; i++) EXPECT_EQ(KVPevent_loop_status().lastw[i], -1);
}

TEST_F(EventLoop, WindowsOffTheCurrentLevelGetNothing)
{
    run("move 20 250\n");
    ASSERT_EQ(KVPevent_loop_status().lastw[0], window_of("root"));
    KVdrawnamedwindow("Panel", NOBSTORE, 1);  // a popup window: level 2
    Calls.clear();
    int bells = KVPbell_count();
    run("move 25 250\nclick 40 20\nmove 30 250\n");
    EXPECT_TRUE(Calls.empty());  // no inside, no outside, no press
    EXPECT_EQ(KVPbell_count(), bells + 1);
    EXPECT_EQ(KVPevent_loop_status().lastw[0], -1);

    run("move 380 320\nclick 320 320\n");  // the popup window's own controls work
    EXPECT_EQ(Calls, Strings({"Drag PArea:10,10,4", "Drag PArea:-50,10,6", "Press PGo:0,0,0"}));
}

TEST_F(EventLoopTest, ElevenOverlappingDragAreasAreFatal)
{
    std::string text = "WINDOW(root 0 0 640 480 black lgray black 0 1 0)\n";
    for (int i = 0; i < 11; i++)
        text += "DRAGAREA(D" + std::to_string(i) + " 10 10 100 100 white Drag 1)\n";
    init(text);
    EXPECT_TRUE(runs_fatal([] { run("move 50 50\n"); }));
    std::string log = error_log();
    std::string tail = "processmouseinside: Too many overlapping drag areas.Max = |10|\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_EQ(Calls.size(), 10u);
}

TEST_F(EventLoop, RepeatableButtonFollowsTheSchedule)
{
    // The repeat clock starts at the first tick after the press (10 ms); a repeat comes
    // when more than the threshold has passed: 1000, then four of 500, four of 200, then
    // every tick.
    run("press 100 20\n");
    KVPpush_ticks(400);
    run("release 100 20\n");
    std::vector<unsigned long> expected = {1020, 1530, 2040, 2550, 3060,
                                           3270, 3480, 3690, 3900};
    for (unsigned long t = 3910; t <= 4000; t += 10) expected.push_back(t);
    expected.push_back(4000);  // the click on release
    EXPECT_EQ(CallTimes, expected);
    for (const std::string &c : Calls) EXPECT_EQ(c, "Press Rep:0,0,0");
}

TEST_F(EventLoop, HeldThreeSecondsRepeatsFiveTimesPlusTheClick)
{
    run("press 100 20\n");
    KVPpush_ticks(310);
    run("release 100 20\n");
    EXPECT_EQ(CallTimes, (std::vector<unsigned long>{1020, 1530, 2040, 2550, 3060, 3100}));
}

TEST_F(EventLoop, SpeedupShortensEveryInterval)
{
    InfState.speedup = 2;
    run("press 100 20\n");
    KVPpush_ticks(140);
    run("release 100 20\n");
    EXPECT_EQ(CallTimes, (std::vector<unsigned long>{520, 780, 1040, 1300, 1400}));
}

TEST_F(EventLoop, RepeatsStopWhileThePointerIsOutside)
{
    run("press 100 20\ntick\n");
    KVPpush_ticks(100);
    run("move 100 100\n");
    KVPpush_ticks(150);
    run("release 100 100\n");
    EXPECT_TRUE(Calls.empty());
}

TEST_F(EventLoop, MenuButtonOpensItsMenuAndAnItemIsChosen)
{
    std::vector<unsigned char> under = grab(200, 100, 10, 52);
    run("click 250 20\n");
    EXPECT_EQ(Calls, Strings({"Menu MenuB:0,0,0"}));
    int menu = getname(Popups, InfState.numpopups, "Menu", "popup");
    ASSERT_EQ(InfState.activepopupwindow, menu);
    EXPECT_EQ(InfState.level, 2);
    EXPECT_NE(grab(200, 100, 10, 52), under);

    // Slot 0 spans rows menu y + 3 .. + 17; the item is chosen on release.
    run("press 205 110\n");
    EXPECT_EQ(InfState.activepopupwindow, menu);
    run("release 205 110\n");
    EXPECT_EQ(calls_of("Item"), Strings({"Item One:0,0,0"}));
    EXPECT_EQ(InfState.activepopupwindow, -1);
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(grab(200, 100, 10, 52), under);
    ControlType lc{};
    KVgetlastcontrol(&lc);
    EXPECT_EQ(lc.type, MENU);
    EXPECT_STREQ(lc.gname, "Menu");
    EXPECT_EQ(lc.control.number, 0);
}

TEST_F(EventLoop, DisabledItemRingsAndKeepsTheMenuOpen)
{
    run("click 250 20\n");
    int bells = KVPbell_count();
    run("click 205 125\n");  // slot 1: Two, disabled
    EXPECT_EQ(KVPbell_count(), bells + 1);
    EXPECT_NE(InfState.activepopupwindow, -1);
    EXPECT_TRUE(calls_of("Item").empty());
    EXPECT_TRUE(calls_of("Cancel").empty());
}

TEST_F(EventLoop, ReleaseOnTheTopRowsOrOutsideDismissesTheMenu)
{
    for (const char *at : {"205 100", "205 101", "600 400", "205 152"}) {
        Calls.clear();
        run("click 250 20\n");
        ASSERT_NE(InfState.activepopupwindow, -1) << at;
        run(std::string("click ") + at + "\n");
        EXPECT_EQ(InfState.activepopupwindow, -1) << at;
        EXPECT_EQ(calls_of("Cancel"), Strings({"Cancel :0,0,0"})) << at;
        EXPECT_TRUE(calls_of("Item").empty()) << at;
    }
}

TEST_F(EventLoop, ClickOutsideAnOpenMenuOnlyDismissesIt)
{
    run("click 250 20\n");
    Calls.clear();
    run("press 40 20\n");
    EXPECT_EQ(top_edge(10, 10), C_WHITE);  // Go not drawn pushed in
    run("release 40 20\n");
    EXPECT_EQ(Calls, Strings({"Cancel :0,0,0"}));
    EXPECT_EQ(top_edge(10, 10), C_WHITE);
}

TEST_F(EventLoop, CheckListItemToggledInPlace)
{
    int menu = getname(Popups, InfState.numpopups, "Checks", "popup");
    run("click 320 20\nclick 305 110\n");
    EXPECT_EQ(calls_of("Item"), Strings({"Item A:0,0,0"}));
    EXPECT_EQ(InfState.activepopupwindow, menu);  // stays open
    EXPECT_EQ(Popups[menu].item[0].checked, 0);
    run("click 305 110\n");
    EXPECT_EQ(Popups[menu].item[0].checked, 1);
}

TEST_F(EventLoop, MenuRowUnderThePointerIsHighlighted)
{
    run("click 250 20\nmove 205 140\n");  // slot 2: Three
    EXPECT_EQ(KVPget_pixel(203, 140), 9);  // yellow
    EXPECT_EQ(KVPget_pixel(203, 110), C_LGRAY);
}

TEST_F(EventLoop, ExposeRedrawsAndDrawsTheOpenMenuAgain)
{
    run("click 250 20\n");
    std::vector<unsigned char> before = grab(0, 0, 640, 480);
    KVsetcolor(7);
    KVsetlinesize(3);
    KVsetcurrentnamedwindow("Panel");
    int panel = InfState.cw;
    KVPset_clip_rect(0, 0, 640, 480);
    KVPfill_rect(0, 0, 640, 480);
    run("expose\n");
    EXPECT_EQ(grab(0, 0, 640, 480), before);
    EXPECT_EQ(KVgetcolor(), 7);
    EXPECT_EQ(KVPgetlinesize(), 3);
    EXPECT_EQ(InfState.cw, panel);
}

TEST_F(EventLoop, KeysGoToTheKeyFunctionRelativeToTheCurrentWindow)
{
    run("move 350 320\nkey a\n");
    EXPECT_TRUE(Calls.empty());  // no key function yet

    KVcharfunc("keyfn");
    KVsetcurrentnamedwindow("Panel");
    run("key a\nkey ctrl+t\nkey left\n");
    EXPECT_EQ(Calls, Strings({"KeyFn :50,20,97", "KeyFn :50,20,28"}));

    KVclearcharfunc();
    Calls.clear();
    run("key b\n");
    EXPECT_TRUE(Calls.empty());
}

// Control-Q is the user's quit: without a key function the program ends as a quit does
// (status 0, nothing logged); a key function receives it and decides.
TEST_F(EventLoop, ControlQQuitsOrGoesToTheKeyFunction)
{
    EXPECT_EXIT(run("key ctrl+q\n"), ::testing::ExitedWithCode(0), "");
    KVcharfunc("keyfn");
    KVsetcurrentnamedwindow("Panel");
    run("move 350 320\nkey ctrl+q\n");
    EXPECT_EQ(Calls, Strings({"KeyFn :50,20,17"}));
    EXPECT_EQ(error_log().find("Control-Q"), std::string::npos);
}

// A key for the key function closes an open menu first, as a click outside it would, and a
// press held on the menu ends with it.
TEST_F(EventLoop, AKeyClosesTheOpenMenuFirst)
{
    std::vector<unsigned char> before = grab(0, 0, 640, 480);
    KVcharfunc("keyfn");
    run("click 250 20\n");
    ASSERT_GE(InfState.activepopupwindow, 0);
    Calls.clear();
    run("key a\n");
    EXPECT_EQ(InfState.activepopupwindow, -1);
    EXPECT_EQ(Calls, Strings({"Cancel :0,0,0", "KeyFn :250,20,97"}));
    EXPECT_EQ(grab(0, 0, 640, 480), before);

    run("click 250 20\n");
    Calls.clear();
    run("press 210 115\nkey a\nmove 40 20\nrelease 40 20\n");
    EXPECT_EQ(Calls, Strings({"Cancel :0,0,0", "KeyFn :210,115,97"}));
    EXPECT_EQ(KVPevent_loop_status().state, NORMAL_STATE);
}

TEST_F(EventLoop, UnknownKeyFunctionIsFatal)
{
    EXPECT_TRUE(runs_fatal([] { KVcharfunc("Nothing"); }));
    EXPECT_NE(error_log().find("getname: Couldn't find |function| named |Nothing|\n"),
              std::string::npos);
}

TEST_F(EventLoop, ActiveFunctionsRunAfterEveryEvent)
{
    KVactivatefunction("Ticker");
    run("move 30 40\ntick 2\nkey x\nclick 600 400\n");
    EXPECT_EQ(calls_of("Ticker"), Strings({"Ticker :30,40,0", "Ticker :30,40,0",
                                          "Ticker :30,40,0", "Ticker :30,40,0",
                                          "Ticker :600,400,0", "Ticker :600,400,0"}));
    KVdeactivatefunction("Ticker");
    Calls.clear();
    run("tick 3\n");
    EXPECT_TRUE(Calls.empty());
}

TEST_F(EventLoop, EventsBeforeTheFirstExposeDoNothing)
{
    // As at start-up: nothing exposed yet, the screen blank, input waiting.
    KVreset_event_loop();
    KVactivatefunction("Ticker");
    KVsetcolor(0);
    KVPset_clip_rect(0, 0, 640, 480);
    KVPfill_rect(0, 0, 640, 480);
    ASSERT_TRUE(KVPpush_script("click 40 20\nmove 20 250\nkey a\ntick 3\nexpose\nclick 40 20\n"));
    struct End {};
    KVPset_quit_handler([] { throw End{}; });
    Calls.clear();
    EXPECT_THROW(KVPdo_events_forever(), End);
    // The pointer stayed where it was before the ignored input until the press.
    EXPECT_EQ(Calls, Strings({"Ticker :320,240,0", "Ticker :40,20,0", "Press Go:0,0,0",
                              "Ticker :40,20,0"}));
    EXPECT_EQ(top_edge(10, 10), C_WHITE);  // drawn by the expose
}
