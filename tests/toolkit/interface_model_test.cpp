#include "test_support.h"

#include "toolkit/interface_file.h"
#include "toolkit/interface_model.h"
#include "toolkit/log.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

using namespace tw_test;

namespace {

int h_file(const char *, int, int, int) { return 1; }
int h_other(const char *, int, int, int) { return 2; }

const IntrFunction TestCommands[] = {{"File", h_file}, {"Other", h_other}, {"FILE", h_other}};

class InterfaceModelTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        KVreset_interface_model();
        KVregistercommands(TestCommands, 3);
    }
    void TearDown() override
    {
        KVreset_interface_model();
        KVregistercommands(nullptr, 0);
        TempDirTest::TearDown();
    }

    // A menu at y with one item per entry of states.
    static void make_menu(int y, std::initializer_list<ButtonStatusType> states)
    {
        Popups.assign(1, Popupmenu{});
        Popups[0].y = y;
        for (ButtonStatusType s : states) Popups[0].item.push_back(Menuitem{nullptr, nullptr, s, 0, nullptr});
        Popups[0].numitems = static_cast<int>(states.size());
        InfState.numpopups = 1;
    }
};

const std::string Banner = "Kelvan Interface Handler Library Version 2.0.6\n";

}  // namespace

TEST_F(InterfaceModelTest, StrDupCopies)
{
    const char *text = "Next\\>";
    char *copy = str_dup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    std::free(copy);
    EXPECT_EQ(str_dup(nullptr), nullptr);
}

TEST_F(InterfaceModelTest, GetnameIgnoresCaseAndTheFirstEqualNameWins)
{
    Win.assign(3, KVWindow{});
    Win[0].name = str_dup("Map");
    Win[1].name = str_dup("Main");
    Win[2].name = str_dup("MAIN");
    InfState.numwindows = 3;
    EXPECT_EQ(getname(Win, InfState.numwindows, "main", "window"), 1);
    EXPECT_EQ(getname(Win, InfState.numwindows, "MAIN", "window"), 1);
    EXPECT_EQ(getname(Win, InfState.numwindows, "map", "window"), 0);
    // Only the first count records are searched.
    EXPECT_EQ(getname(Win, 1, "main", nullptr), -1);
    EXPECT_FALSE(file_exists("error.log"));  // a miss without a kind is silent

    EXPECT_TRUE(runs_fatal([] { getname(Win, InfState.numwindows, "Graph", "window"); }));
    EXPECT_EQ(error_log(), Banner + "getname: Couldn't find |window| named |Graph|\n");
}

TEST_F(InterfaceModelTest, GetfunctionptrSkipsOneAt)
{
    EXPECT_EQ(getfunctionptr("File")->funcptr, h_file);
    EXPECT_EQ(getfunctionptr("@File")->funcptr, h_file);
    EXPECT_EQ(getfunctionptr("@file")->funcptr, h_file);  // "FILE" comes later
    EXPECT_EQ(getfunctionptr("other")->funcptr, h_other);
    EXPECT_TRUE(runs_fatal([] { getfunctionptr("@@File"); }));
    EXPECT_EQ(error_log(), Banner + "getname: Couldn't find |function| named |@File|\n");
}

TEST_F(InterfaceModelTest, WithoutACommandTableEveryFunctionIsMissing)
{
    KVregistercommands(nullptr, 0);
    EXPECT_TRUE(runs_fatal([] { getfunctionptr("File"); }));
    EXPECT_EQ(error_log(), Banner + "getname: Couldn't find |function| named |File|\n");
}

TEST_F(InterfaceModelTest, ColourConversion)
{
    init_default_palette(Colorlist, Interface_Palette);
    Alias[0] = str_dup("Frame");
    Acolor[0] = str_dup("DGray");
    Alias[1] = str_dup("Broken");
    Acolor[1] = str_dup("mauve");

    for (const char *name : {"lgray", "LGRAY", "LGray"}) {
        EXPECT_EQ(convertcolor(Alias, Acolor, name), 4);
        EXPECT_EQ(KVconvertcolor(name), 4);
    }
    EXPECT_EQ(KVconvertcolor("frame"), 2);
    EXPECT_EQ(convertcolor(Alias, Acolor, "FRAME"), 2);
    EXPECT_EQ(KVconvertcolor("peach"), 7);
    EXPECT_EQ(KVconvertcolor("mauve"), 255);
    EXPECT_EQ(KVconvertcolor("broken"), 15);
    EXPECT_EQ(KVconvertcolor(""), 255);
    EXPECT_FALSE(file_exists("error.log"));

    EXPECT_TRUE(runs_fatal([] { convertcolor(Alias, Acolor, "broken"); }));
    EXPECT_EQ(error_log(), Banner + "convertcolor: color alias not found.\n\tAlias = |broken|\n");
}

TEST_F(InterfaceModelTest, DefaultPalette)
{
    init_default_palette(Colorlist, Interface_Palette);
    const char *names[] = {"black", "white", "dgray", "mgray", "lgray", "bluegray", "lblue", "peach"};
    for (int i = 0; i < 8; i++) EXPECT_STREQ(Colorlist[i], names[i]);
    EXPECT_EQ(Colorlist[8], nullptr);
    const unsigned char rgb[] = {0, 0, 0, 63, 63, 63, 50, 45, 45, 30, 30, 55,
                                 53, 53, 53, 0, 50, 50, 10, 10, 55, 63, 47, 50};
    EXPECT_EQ(std::memcmp(Interface_Palette, rgb, sizeof rgb), 0);
}

TEST_F(InterfaceModelTest, PickitemslotTruncatesTowardZero)
{
    make_menu(100, {ENABLED, ENABLED});
    EXPECT_EQ(pickitemslot(103, 0), 0);
    EXPECT_EQ(pickitemslot(117, 0), 0);
    EXPECT_EQ(pickitemslot(118, 0), 1);
    // 1 to 14 pixels above the first slot's top still give slot 0.
    EXPECT_EQ(pickitemslot(102, 0), 0);
    EXPECT_EQ(pickitemslot(89, 0), 0);
    EXPECT_EQ(pickitemslot(88, 0), -1);

    // A menu origin anywhere in the int range (it comes from the file) does not overflow.
    make_menu(INT_MIN, {ENABLED});
    EXPECT_EQ(pickitemslot(479, 0), 143165608);
    EXPECT_EQ(pickitem(479, 0), -1);
    make_menu(INT_MAX, {ENABLED});
    EXPECT_EQ(pickitem(0, 0), -1);
}

TEST_F(InterfaceModelTest, PickitemSkipsInvisibleItems)
{
    make_menu(0, {ENABLED, INVISIBLE, DISABLED, INVISIBLE});
    EXPECT_EQ(pickitem(3, 0), 0);       // slot 0
    EXPECT_EQ(pickitem(3 + 15, 0), 2);  // slot 1 shows item 2
    EXPECT_EQ(pickitem(3 + 30, 0), -1); // past the visible items
    EXPECT_EQ(pickitem(-20, 0), -1);    // above the menu
    EXPECT_EQ(pickitem(3, 5), -1);      // no such menu
}

TEST_F(InterfaceModelTest, SetlastcontrolRecordsTheControl)
{
    setlastcontrol(WINDOW, "PickList", "Done", 7);
    const ControlType &lc = InfState.lastcontrol;
    EXPECT_EQ(lc.type, WINDOW);
    EXPECT_STREQ(lc.gname, "PickList");
    EXPECT_STREQ(lc.control.name, "Done");
    // "%H:%M:%S"
    ASSERT_EQ(std::strlen(lc.time), 8u);
    for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(std::isdigit(lc.time[i]) != 0) << lc.time;
    EXPECT_EQ(lc.time[2], ':');
    EXPECT_EQ(lc.time[5], ':');

    setlastcontrol(MENU, "View", nullptr, 3);
    EXPECT_EQ(lc.type, MENU);
    EXPECT_STREQ(lc.gname, "View");
    EXPECT_EQ(lc.control.number, 3);

    setlastcontrol(NONE, "", nullptr, 9);
    EXPECT_EQ(lc.type, NONE);
    EXPECT_EQ(lc.control.number, -1);

    // Names longer than the record's 80 characters are cut, never overrun.
    std::string long_name(200, 'x');
    setlastcontrol(WINDOW, long_name.c_str(), long_name.c_str(), 0);
    EXPECT_EQ(std::string(lc.gname), long_name.substr(0, 80));
    EXPECT_EQ(std::string(lc.control.name), long_name.substr(0, 80));
}

TEST_F(InterfaceModelTest, ResetEmptiesTheModel)
{
    write_file("a.inf", "ALIAS ( a white ) ( pink 1 2 3 ) SPEEDUP ( 4 ) HIGHLIGHT ( pink )\n"
                        "WINDOW ( w 0 0 1 1 black black black 0 0 0 ) LABEL ( 0 0 a |x| )\n");
    GraphicsMode = G640x480x256;
    readfilepass1("a.inf");
    readinterfacefile("a.inf");
    KVreset_interface_model();
    EXPECT_TRUE(Win.empty());
    EXPECT_EQ(InfState.numwindows, 0);
    EXPECT_EQ(InfState.speedup, 1);
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(InfState.cb, -1);
    EXPECT_EQ(InfState.activepopupwindow, -1);
    EXPECT_EQ(InfState.highlight, 0);
    EXPECT_EQ(Colorlist[0], nullptr);
    EXPECT_EQ(Alias[0], nullString);
    EXPECT_EQ(GraphicsMode, 16);
    EXPECT_EQ(KVconvertcolor("white"), 255);
}
