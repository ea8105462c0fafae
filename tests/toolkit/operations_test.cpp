// The toolkit's operations: start-up, windows, buttons, menus, fields, writing relative to
// the current window, the clipped writer's warnings, files and the saved state.
#include "toolkit_fixture.h"

#include "toolkit/event_loop.h"
#include "toolkit/log.h"

#include <cstring>

using namespace tw_test;
using Pixels = std::vector<std::pair<int, int>>;

namespace {

class Operations : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        init();
    }
    static int window(const char *name) { return getname(Win, InfState.numwindows, name, "window"); }
    // What KVwwritemsg draws for text at (x, y) of the current window, as pixel positions
    // relative to (rx, ry, rwd, rht) of the screen.
    static Pixels written(const char *text, int x, int y, int rx, int ry, int rwd, int rht)
    {
        const KVWindow &w = Win[InfState.cw];
        return text_pixels(w.x + x + 1, w.y + y, text, KVgetcolor(), rx, ry, rwd, rht);
    }
};

TEST_F(Operations, StartUpReadsTheFileLoadsThePaletteAndSizesTheSlots)
{
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(InfState.cb, -1);
    EXPECT_EQ(InfState.activepopupwindow, -1);
    EXPECT_EQ(InfState.winbstore, 1);
    EXPECT_EQ(InfState.numwindows, 5);
    EXPECT_EQ(InfState.highlight, C_YELLOW);
    unsigned char rgb[3];
    KVPget_rgb(C_NAVY, rgb);
    EXPECT_EQ(rgb[2], 120);  // 30 x 4
    EXPECT_NE(error_log().find("Kelvan Interface Handler Library"), std::string::npos);
    // The slots exist: the help window (560 x 380) fits slot 4 and is restored whole.
    KVdrawnamedwindow("root", 0, 0);
    auto before = grab(0, 0, 640, 480);
    KVdrawnamedwindow("help", BSTORE, 1);
    KVremovenamedwindow("help");
    EXPECT_EQ(grab(0, 0, 640, 480), before);
    // The platform's failures reach the error log as fatal errors.
    EXPECT_TRUE(runs_fatal([] { KVPto_bstore(5, 0, 0, 1, 1); }));
    EXPECT_NE(error_log().find("Error:  attempt to copy from null bstore 5.\n"), std::string::npos);
}

TEST_F(Operations, ASlotNumberAboveFiveIsFatalWithBackingStore)
{
    KVreset_toolkit();
    std::string file = std::string(TestInterface) + "WINDOW(Far 0 0 10 10 black white black 1 0 7)\n";
    init(file, NOBSTORE);  // without backing store the slot number is never used
    KVreset_toolkit();
    EXPECT_TRUE(runs_fatal([&] { init(file, BSTORE); }));
    std::string log = error_log();
    const std::string message = "Error:  can't have bstore # 7\n";  // the log's last line is ended
    ASSERT_GE(log.size(), message.size());
    EXPECT_EQ(log.substr(log.size() - message.size()), message);
}

TEST_F(Operations, ASlotOfTheLargestWindowTheFileMayDeclareCanBeMade)
{
    // Sizes are bounded when the file is read, and a slot keeps only what can be on screen,
    // so the largest window the language accepts gets its slot (no out-of-memory stop).
    KVreset_toolkit();
    std::string file = std::string(TestInterface) +
                       "WINDOW(Huge 0 0 10000 10000 black white black 1 0 5)\n";
    EXPECT_FALSE(runs_fatal([&] { init(file, BSTORE); })) << error_log();
    EXPECT_EQ(error_log().find("backing store"), std::string::npos) << error_log();
}

TEST_F(Operations, QuitWithAMessageIsFatalAndWithoutOneEndsTheProgram)
{
    EXPECT_TRUE(runs_fatal([] { KVquit("Bye %d", 3); }));
    EXPECT_NE(error_log().find("Bye 3"), std::string::npos);
    EXPECT_EXIT(KVquit(nullptr), ::testing::ExitedWithCode(0), "");
}

TEST_F(Operations, TheInterfaceRunsUntilTheInputEnds)
{
    // Headless, the end of the queued input is the window being closed.
    EXPECT_EXIT(
        {
            KVPpush_ticks(3);
            KVinterface();
        },
        ::testing::ExitedWithCode(0), "");
    KVmouseinit();
    EXPECT_EQ(Cursx, 320);
    EXPECT_EQ(Cursy, 240);
}

TEST_F(Operations, SetWindowSpecsKeepsTheWindowOnTheScreenWhenItFits)
{
    struct Case {
        int x, y, wd, ht;        // asked
        int ex, ey, ewd, eht;    // resulting
    } cases[] = {
        {600, 10, 100, 50, 540, 10, 100, 50},   // pulled back left
        {600, 10, 700, 50, 340, 10, 700, 50},   // too wide: x unchanged (340)
        {10, 470, 100, 50, 10, 430, 100, 50},   // pulled back up
        {5, 5, 0, -3, 5, 5, 200, 150},          // sizes below 1 are not taken
        {539, 329, 100, 150, 539, 329, 100, 150},  // x + wd = 639 fits
    };
    for (const Case &c : cases) {
        KVreset_toolkit();
        init();
        KVsetwindowspecs("panel", &c.x, &c.y, &c.wd, &c.ht);
        int x, y, wd, ht, active;
        KVgetwindowspecs("Panel", &x, &y, &wd, &ht, &active);
        EXPECT_EQ(x, c.ex) << c.x;
        EXPECT_EQ(y, c.ey) << c.y;
        EXPECT_EQ(wd, c.ewd);
        EXPECT_EQ(ht, c.eht);
    }
    int x = 700;
    KVsetwindowspecs("Panel", &x, nullptr, nullptr, nullptr);  // only x given
    int gx, gy;
    KVgetwindowspecs("Panel", &gx, &gy, nullptr, nullptr, nullptr);
    EXPECT_EQ(gx, 540);  // 640 - 100
    EXPECT_EQ(gy, 329);
    EXPECT_TRUE(runs_fatal([] { KVsetwindowspecs("Nowhere", nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_NE(error_log().find("Invalid window |Nowhere| in set window origin.\n"), std::string::npos);
}

TEST_F(Operations, SetMenuOriginUsesTheMenuSize)
{
    int x = 630, y = 470;
    KVsetmenuorigin("FileMenu", &x, &y);  // height 0 before the first opening
    EXPECT_EQ(Popups[0].x, 640 - Popups[0].wd);
    EXPECT_EQ(Popups[0].y, 470);
    EXPECT_TRUE(runs_fatal([] { KVsetmenuorigin("None", nullptr, nullptr); }));
    EXPECT_NE(error_log().find("Invalid popup |None| in set menu origin.\n"), std::string::npos);
}

TEST_F(Operations, ButtonStatesAndTheirDrawing)
{
    KVdrawnamedwindow("root", 0, 0);
    auto before = grab(0, 0, 640, 480);
    KVsetcurrentnamedwindow("message");
    KVdisablebutton("root", "Help", 2);  // draw 2: state only
    EXPECT_EQ(grab(0, 0, 640, 480), before);
    EXPECT_EQ(InfState.cw, 0);  // the button's window became current
    int status;
    KVgetbuttonspecs("root", "Help", nullptr, nullptr, nullptr, nullptr, &status);
    EXPECT_EQ(status, DISABLED);
    KVdisablebutton("root", "Help", 1);
    EXPECT_FALSE(pixels_of(10, 10, 60, 20, C_RED).empty());
    KVenablebutton("root", "Help", 1);
    EXPECT_TRUE(pixels_of(10, 10, 60, 20, C_RED).empty());
    EXPECT_EQ(grab(0, 0, 640, 480), before);
    KVinvisiblebutton("root", "Help", 1);
    EXPECT_EQ(pixels_of(10, 10, 60, 20, C_LGRAY).size(), 1200u);
    KVvisiblebutton("root", "Help", 1);
    EXPECT_EQ(grab(0, 0, 640, 480), before);

    // Specs, text and drag areas.
    int x = 5, y = 6, wd = 70, ht = 22, bg = C_GREEN;
    KVsetbuttonspecs("root", "Help", &x, &y, &wd, &ht, &bg);
    KVsetbuttontext("root", "Help", "Aid");
    const KVButton &b = Win[0].wb[0];
    EXPECT_EQ(b.x + b.y + b.wd + b.ht, 5 + 6 + 70 + 22);
    EXPECT_EQ(b.bgcolor, C_GREEN);
    EXPECT_STREQ(b.text, "Aid");
    int dbg = 0, dwd = 0;
    KVgetdragareaspecs("root", "Area", nullptr, nullptr, &dwd, nullptr, nullptr, &dbg);
    EXPECT_EQ(dwd, 100);
    EXPECT_EQ(dbg, C_WHITE);
    int w2 = 120;
    KVsetdragareaspecs("root", "Area", nullptr, nullptr, &w2, nullptr, nullptr);
    KVgetdragareaspecs("root", "Area", nullptr, nullptr, &dwd, nullptr, nullptr, nullptr);
    EXPECT_EQ(dwd, 120);
    EXPECT_TRUE(runs_fatal([] { KVenablebutton("root", "Nope", 1); }));
    EXPECT_NE(error_log().find("getname: Couldn't find |button| named |Nope|\n"), std::string::npos);
}

TEST_F(Operations, WindowsByName)
{
    KVdrawnamedwindow("ROOT", 0, 0);
    char name[KV_NAME_LEN];
    EXPECT_STREQ(KVgetcurrentwindowname(name), "root");
    KVsetcurrentnamedwindow("panel");
    EXPECT_STREQ(KVgetcurrentwindowname(name), "Panel");
    // Marked shown without drawing; its temporarily disabled buttons come back.
    int panel = window("Panel");
    Win[panel].wb[0].active = TMP_DISABLED;
    auto before = grab(0, 0, 640, 480);
    KVsetactivenamedwindow("Panel");
    EXPECT_EQ(Win[panel].active, 1);
    EXPECT_EQ(Win[panel].wb[0].active, ENABLED);
    KVsetdeactivenamedwindow("Panel");
    EXPECT_EQ(Win[panel].active, 0);
    KVredrawnamedwindow("Panel");  // not shown: nothing drawn
    EXPECT_EQ(KVPget_pixel(400, 300), C_LGRAY);
    // The top window is the current one; removing the alert clears its flag.
    KValert(0, BSTORE, "AlertA", "");
    EXPECT_EQ(InfState.level, 2);
    KVremovetopwindow();
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(Win[window("alert")].active, 0);
}

TEST_F(Operations, MenuItemsByName)
{
    EXPECT_EQ(KVgetmenuitemnum("FileMenu", "save"), 2);
    EXPECT_STREQ(KVgetmenuitemname("FileMenu", 1), "Hidden");
    EXPECT_EQ(KVgetmenuitemname("FileMenu", -1), nullptr);
    EXPECT_EQ(KVgetmenuitemname("FileMenu", 3), nullptr);
    KVenablemenuitem("FileMenu", "Save");
    EXPECT_EQ(Popups[0].item[2].active, ENABLED);
    KVdisablemenuitem("FileMenu", "Open");
    EXPECT_EQ(Popups[0].item[0].active, DISABLED);
    KVvisiblemenuitem("FileMenu", "Hidden");
    EXPECT_EQ(Popups[0].item[1].active, ENABLED);
    KVinvisiblemenuitem("FileMenu", "Hidden");
    EXPECT_EQ(Popups[0].item[1].active, INVISIBLE);
    struct Case {
        std::function<void()> act;
        const char *message;
    } cases[] = {
        {[] { KVenablemenuitem("FileMenu", ""); }, "Error: no name given to 'KVenablemenuitem'.\n"},
        {[] { KVdisablemenuitem("FileMenu", nullptr); }, "Error: no name given to 'KVdisablemenuitem'.\n"},
        {[] { KVtogglecheck("FileMenu", "Close"); }, "getname: Couldn't find |menu item| named |Close|\n"},
        {[] { KVvisiblemenuitem("FileMenu", "Close"); }, "getname: Couldn't find |item| named |Close|\n"},
        {[] { KVcreatenamedpopup("EditMenu"); }, "getname: Couldn't find |popup| named |EditMenu|\n"},
    };
    for (const Case &c : cases) {
        KVreset_logs();
        EXPECT_TRUE(runs_fatal(c.act));
        EXPECT_NE(error_log().find(c.message), std::string::npos) << c.message;
    }
}

TEST_F(Operations, FieldsFunctionsMessagesColoursAndTheLastControl)
{
    int x, y, wd, ht, colour;
    KVgetfieldrect("box", &x, &y, &wd, &ht, &colour);
    EXPECT_EQ(x + y + wd + ht, 150 + 300 + 40 + 20);
    EXPECT_EQ(colour, C_RED);
    int nx = 7, nc = C_GREEN;
    KVsetfieldrect("Box", &nx, nullptr, nullptr, nullptr, &nc);
    KVgetfieldrect("Box", &x, &y, nullptr, nullptr, &colour);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(colour, C_GREEN);

    KVactivatefunction("tick");
    EXPECT_EQ(InfState.funcs[0].active, 1);
    EXPECT_EQ(InfState.funcs[0].itime, -1);
    KVdeactivatefunction("Tick");
    EXPECT_EQ(InfState.funcs[0].active, 0);

    EXPECT_STREQ(KVgetmsg("alerta"), "Something went wrong");
    EXPECT_STREQ(KVgetmsg("NoSuchMessage"), "");
    EXPECT_EQ(error_log().find("NoSuchMessage"), std::string::npos);

    EXPECT_EQ(KVgetlistcolor(0, 2), C_YELLOW);
    EXPECT_EQ(KVgetlistcolor(0, 4), C_PEACH);
    EXPECT_EQ(KVgetlistcolor(5, 0), 0);
    EXPECT_EQ(KVgetlistcolor(0, -1), 0);

    setlastcontrol(WINDOW, "root", "Help", -1);
    ControlType c;
    KVgetlastcontrol(&c);
    EXPECT_EQ(c.type, WINDOW);
    EXPECT_STREQ(c.gname, "root");
    EXPECT_STREQ(c.control.name, "Help");
    EXPECT_EQ(std::strlen(c.time), 8u);
    KVclearlastcontrol();
    KVgetlastcontrol(&c);
    EXPECT_EQ(c.type, NONE);
    EXPECT_STREQ(c.gname, "");
    EXPECT_EQ(c.control.number, -1);
    EXPECT_EQ(std::strlen(c.time), 8u);  // the time stays

    KVreset_logs();
    EXPECT_EQ(KVframefield("Panel", nullptr, 1, 2), 0);
    EXPECT_EQ(InfState.cw, window("Panel"));
    EXPECT_EQ(KVframedragarea(nullptr, "Area", 1, 2), 0);
    EXPECT_EQ(KVframedragarea("root", nullptr, 1, 2), 0);
    std::string log = error_log();
    EXPECT_NE(log.find("NULL passed to parameter field in KVframefield; \nframe not drawn.\n"
                       "NULL passed to parameter window in KVframedragarea\nframe not drawn.\n"
                       "NULL passed to parameter dragarea in KVframedragarea\nframe not drawn.\n"),
              std::string::npos);
}

TEST_F(Operations, NumbersAreWrittenInTheirFormats)
{
    KVdrawnamedwindow("Panel", 0, 0);
    KVsetcolor(C_BLACK);
    KVsetfont(SMALL);
    struct Case {
        std::function<void()> write;
        const char *text;
    } cases[] = {
        {[] { KVwwritecommanum(10, 40, 1234567); }, "1,234,567"},
        {[] { KVwwritecommanum(10, 40, -123456); }, "-123,456"},
        {[] { KVwwritecommanum(10, 40, 999); }, "999"},
        {[] { KVwwritecommanum(10, 40, 0.4); }, "0"},
        {[] { KVwwritecommanum(10, 40, -1000); }, "-1,000"},
        {[] { KVwwritereal(8, 2, 10, 40, 3.14159); }, "    3.14"},
        {[] { KVwwriteint(5, 10, 40, 42); }, "   42"},
        {[] { KVwwriteint(-4, 10, 40, 7); }, "7   "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        KVwfillrect(3, 3, 194, 144);  // black on black: cleared
        KVsetcolor(C_PEACH);
        KVwfillrect(3, 3, 194, 144);
        KVsetcolor(C_BLACK);
        c.write();
        Pixels got = pixels_of(343, 203, 194, 144, C_BLACK);
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, written(c.text, 10, 40, 343, 203, 194, 144));
    }
}

TEST_F(Operations, WindowRelativeDrawing)
{
    KVdrawnamedwindow("Panel", 0, 0);  // corner (340, 200), border 3, peach
    KVsetcolor(C_RED);
    KVwdrawpoint(10, 20);
    EXPECT_EQ(KVPget_pixel(350, 220), C_RED);
    EXPECT_EQ(KVwgetpoint(10, 20), C_RED);
    KVwdrawline(10, 30, 20, 30);
    EXPECT_EQ(pixels_of(340, 230, 40, 1, C_RED).size(), 10u);
    unsigned char row[4] = {C_GREEN, C_NAVY, C_GREEN, C_NAVY};
    KVwfastrow(10, 40, row, 4);
    EXPECT_EQ(KVPget_pixel(351, 240), C_NAVY);
    int pts[6] = {10, 50, 30, 50, 10, 70};
    KVwfillpoly(3, pts);
    EXPECT_EQ(pts[0], 350);  // the caller's points moved to the screen
    EXPECT_EQ(pts[1], 250);
    EXPECT_EQ(KVPget_pixel(352, 252), C_RED);
    auto before = grab(340, 200, 200, 150);
    KVwdrawrect(50, 50, 0, 0);
    KVwfillrect(50, 50, 0, 10);
    KVwfillellipse(50, 50, 10, 0);
    KVwdrawellipse(50, 50, 0, 0);
    EXPECT_EQ(grab(340, 200, 200, 150), before);
    KVwdrawrect(50, 50, 10, 10);
    EXPECT_EQ(pixels_of(390, 250, 10, 10, C_RED).size(), 36u);

    // Clearing keeps the outer ring and the current colour.
    KVwfillrect(100, 100, 10, 10);
    KVwclearrect(100, 100, 10, 10);
    EXPECT_EQ(KVgetcolor(), C_RED);
    EXPECT_EQ(pixels_of(440, 300, 10, 10, C_RED).size(), 36u);
    EXPECT_EQ(pixels_of(441, 301, 8, 8, C_PEACH).size(), 64u);

    // XOR drawing in "white" twice restores the screen.
    before = grab(340, 200, 200, 150);
    KVdrawxorbox(20, 20, 50, 30);
    EXPECT_NE(grab(340, 200, 200, 150), before);
    EXPECT_EQ(KVgetcolor(), C_RED);
    KVdrawxorbox(20, 20, 50, 30);
    KVdrawinvertline(5, 5, 100, 90);
    KVdrawinvertline(5, 5, 100, 90);
    EXPECT_EQ(grab(340, 200, 200, 150), before);

    Cursx = 350;
    Cursy = 260;
    int cx, cy;
    KVgetcursorxy(&cx, &cy);
    EXPECT_EQ(cx, 10);
    EXPECT_EQ(cy, 60);
}

TEST_F(Operations, ClippedWritingWarnsAboutBadRectanglesAndDrawsNothing)
{
    KVdrawnamedwindow("Panel", 0, 0);  // 200 x 150
    struct Case {
        int x, y, wd, ht;
        const char *warning;
    } cases[] = {
        {-1, 20, 50, 15, "Negative value passed to clip_x in KVwwriteclippedmsg\n"},
        {10, -1, 50, 15, "Negative value passed to clip_y in KVwwriteclippedmsg\n"},
        {10, 20, 0, 15, "Non-positive value passed to clip_wd in KVwwriteclippedmsg\n"},
        {10, 20, 50, 0, "Non-positive value passed to clip_ht in KVwwriteclippedmsg\n"},
        {200, 20, 50, 15, "Value passed to clip_x is beyond right edge of window in KVwwriteclippedmsg\n"},
        {10, 150, 50, 15, "Value passed to clip_y is beyond bottom edge of window in KVwwriteclippedmsg\n"},
    };
    KVsetcolor(C_BLACK);
    auto before = grab(340, 200, 200, 150);
    for (const Case &c : cases) {
        KVreset_logs();
        KVwwriteclippedmsg(c.x, c.y, c.wd, c.ht, 10, 20, "Clipped text");
        EXPECT_NE(error_log().find(c.warning), std::string::npos) << c.warning;
        EXPECT_EQ(grab(340, 200, 200, 150), before);
    }
    // A good rectangle cuts the text at its right edge (clip_wd - 2 wide from clip_x + 1).
    KVsetfont(LARGE);
    KVsetcolor(C_GREEN);
    KVwwriteclippedmsg(10, 20, 30, 15, 10, 20, "Clipped text");
    Pixels got = pixels_of(340, 180, 200, 60, C_GREEN);
    EXPECT_FALSE(got.empty());
    for (auto &p : got) {
        EXPECT_GE(p.first, 11);
        EXPECT_LT(p.first, 11 + 28);
    }
    Pixels whole = text_pixels(351, 220, "Clipped text", C_GREEN, 340, 180, 200, 60);
    Pixels cut;
    for (auto &p : whole)
        if (p.first < 39 && p.second >= 20 + 20 - KVtextheight("") && p.second < 20 + 20 - KVtextheight("") + 15)
            cut.push_back(p);
    EXPECT_EQ(got, cut);
    // The clip is the window's interior again.
    KVwfillrect(0, 0, 300, 300);
    EXPECT_EQ(KVPget_pixel(536, 346), C_GREEN);
    EXPECT_EQ(KVPget_pixel(537, 346), C_NAVY);
}

TEST_F(Operations, FilesOpenBySlashedNamesAndKeepTheirPosition)
{
    write_file("data.txt", "0123456789");
    FILE *fp = KVopen("./data.txt", "r");
    ASSERT_NE(fp, nullptr);
    std::fgetc(fp);
    std::fgetc(fp);
    EXPECT_EQ(KVfilesize(fp), 10);
    EXPECT_EQ(std::ftell(fp), 2);
    std::fclose(fp);
    EXPECT_EQ(KVopen("missing.txt", "r"), nullptr);
    EXPECT_EQ(KVopen(std::string(255, 'a').c_str(), "w"), nullptr);
}

TEST_F(Operations, SavedStateIsAFlatRecordOfLittleEndianIntegers)
{
    KVdrawnamedwindow("root", 0, 0);
    KVdisablebutton("root", "Help", 0);
    KVtogglecheck("Options", "Axes");
    FILE *fp = KVopen("state.bin", "wb");
    KVsavewindows(fp);
    std::fclose(fp);
    std::string bytes = read_file("state.bin");
    // Windows and their buttons: root 8, Panel 2, help 2; menus and their items: FileMenu 3,
    // Options 2, two values each.
    size_t ints = 5 + 8 + 2 + 2 + 2 + 3 * 2 + 2 * 2;
    ASSERT_EQ(bytes.size(), 4 * ints);
    auto at = [&](size_t i) {
        return static_cast<int32_t>(static_cast<unsigned char>(bytes[4 * i]) |
                                    static_cast<unsigned char>(bytes[4 * i + 1]) << 8 |
                                    static_cast<unsigned char>(bytes[4 * i + 2]) << 16 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + 3])) << 24);
    };
    EXPECT_EQ(at(0), 1);         // root shown
    EXPECT_EQ(at(1), DISABLED);  // Help
    EXPECT_EQ(at(2), ENABLED);   // Rank
    size_t options = 5 + 8 + 2 + 2 + 1 + 3 * 2;  // Options' own entry
    EXPECT_EQ(at(options + 3), ENABLED);  // Axes
    EXPECT_EQ(at(options + 4), 1);        // checked

    // Loading puts the same values back.
    KVreset_toolkit();
    init();
    fp = KVopen("state.bin", "rb");
    KVloadwindows(fp);
    std::fclose(fp);
    EXPECT_EQ(Win[0].active, 1);
    EXPECT_EQ(Win[0].wb[0].active, DISABLED);
    EXPECT_EQ(Popups[1].item[1].checked, 1);
    EXPECT_EQ(error_log().find("Error while loading"), std::string::npos);

    // A short record: the values it lacks are reported one by one.
    write_file("short.bin", bytes.substr(0, 4 * (ints - 1)));
    fp = KVopen("short.bin", "rb");
    KVloadwindows(fp);
    std::fclose(fp);
    EXPECT_NE(error_log().find("Error while loading saved state of program.Popups[1].item[1].checked\n"),
              std::string::npos);
    EXPECT_EQ(error_log().find("Popups[1].item[1].active\n"), std::string::npos);
}

}  // namespace
