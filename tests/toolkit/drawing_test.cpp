// Windows, buttons, decorations, popup menus and the stacking of windows, checked pixel by
// pixel on the headless surface.
#include "toolkit_fixture.h"

#include "toolkit/drawing.h"
#include "toolkit/log.h"

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace tw_test;
using Pixels = std::vector<std::pair<int, int>>;

namespace {

class Drawing : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        init();
        KVdrawnamedwindow("root", 0, 0);
    }
    // Gives menu m a known width (the reader measures it from the widest item) and a slot
    // big enough for it.
    static void set_menu_width(int m, int wd)
    {
        Popups[m].wd = wd;
        KVPinit_bstore(1, wd, 15 * Popups[m].numitems + 7);
    }
    static int button(const char *w, const char *b)
    {
        int wi = getname(Win, InfState.numwindows, w, "window");
        return getname(Win[wi].wb, Win[wi].numbuttons, b, "button");
    }
    // The pixels of the label colour inside button b of window w.
    static Pixels label_pixels(const char *w, const char *b, int colour)
    {
        int x, y, wd, ht, wx, wy;
        KVgetwindowspecs(w, &wx, &wy, nullptr, nullptr, nullptr);
        KVgetbuttonspecs(w, b, &x, &y, &wd, &ht, nullptr);
        return pixels_of(wx + x, wy + y, wd, ht, colour);
    }
};

TEST_F(Drawing, RaisedAndPressedFramesOfABorderedButton)
{
    const int x = 10, y = 10, w = 60, h = 20;
    auto raised = grab(x, y, w, h);
    struct Px {
        int x, y, raised, pressed;
    } table[] = {
        {x, y, C_BLACK, C_BLACK},                    // outer frame
        {x + w - 1, y + h - 1, C_BLACK, C_BLACK},
        {x + 1, y + 1, C_WHITE, C_DGRAY},            // top and left inner edges
        {x + w - 3, y + 1, C_WHITE, C_DGRAY},
        {x + 1, y + h - 3, C_WHITE, C_DGRAY},
        {x + 2, y + h - 2, C_DGRAY, C_WHITE},        // bottom and right inner edges
        {x + w - 2, y + h - 3, C_DGRAY, C_WHITE},
        {x + w - 2, y + 2, C_DGRAY, C_WHITE},
        {x + w - 2, y + 1, C_MGRAY, C_WHITE},        // the two corner pixels
        {x + 1, y + h - 1, C_WHITE, C_MGRAY},
        {x + 1, y + h - 2, C_LGRAY, C_LGRAY},        // face, where no edge reaches
    };
    for (const Px &p : table) EXPECT_EQ(KVPget_pixel(p.x, p.y), p.raised) << p.x << "," << p.y;

    KVsetcurrentnamedwindow("message");
    KVPdraw_depressed_button(0, button("root", "Help"));
    for (const Px &p : table) EXPECT_EQ(KVPget_pixel(p.x, p.y), p.pressed) << p.x << "," << p.y;
    EXPECT_EQ(InfState.cw, getname(Win, InfState.numwindows, "message", "window"));

    KVPdraw_released_button(0, button("root", "Help"));
    EXPECT_EQ(grab(x, y, w, h), raised);
}

TEST_F(Drawing, OneLineLabelsArePlacedByTheirPosition)
{
    struct Case {
        const char *window, *button, *text;
        int font;
    } cases[] = {
        {"root", "Help", "Help", LARGE},   // centred
        {"root", "File", "File", LARGE},   // left
        {"root", "Flat", "Flat", SMALL},   // right, small font
        {"Panel", "Go", "Go", LARGE},      // right, in a window away from the origin
    };
    KVdrawnamedwindow("Panel", 0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        int wx, wy, x, y, w, h;
        KVgetwindowspecs(c.window, &wx, &wy, nullptr, nullptr, nullptr);
        KVgetbuttonspecs(c.window, c.button, &x, &y, &w, &h, nullptr);
        x += wx;
        y += wy;
        KVsetfont(c.font);
        int tw = KVtextwidth(c.text), th = KVtextheight(c.text);
        int b = button(c.window, c.button);
        int xt = Win[getname(Win, 99, c.window, "window")].wb[b].labpos == LEFT ? x + 5
                 : Win[getname(Win, 99, c.window, "window")].wb[b].labpos == RIGHT
                     ? x + w - tw - 6
                     : x + (w - tw) / 2;
        int baseline = y + (h - th) / 2 + th + (h - th) % 2;
        Pixels expected = text_pixels(xt, baseline, c.text, C_NAVY, x, y, w, h);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(label_pixels(c.window, c.button, C_NAVY), expected);
    }
    // The centred label of the 60 by 20 Help button sits at x + (60 - tw) / 2.
    KVsetfont(LARGE);
    Pixels help = label_pixels("root", "Help", C_NAVY);
    int left = 640;
    for (auto &p : help) left = std::min(left, p.first);
    EXPECT_GE(left, (60 - KVtextwidth("Help")) / 2);
}

TEST_F(Drawing, TwoLineLabelsCentreEachLineByItsOwnWidth)
{
    const int x = 80, y = 10, w = 60, h = 30;
    KVsetfont(LARGE);
    int th = KVtextheight("Rank");
    int base1 = y + (h - 2 * th - 2) / 2 + th;
    Pixels expected = text_pixels(x + (w - KVtextwidth("Rank")) / 2, base1, "Rank", C_NAVY, x, y, w, h);
    Pixels second = text_pixels(x + (w - KVtextwidth("Value")) / 2, base1 + th, "Value", C_NAVY, x, y, w, h);
    expected.insert(expected.end(), second.begin(), second.end());
    std::sort(expected.begin(), expected.end(), [](auto &a, auto &b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(label_pixels("root", "Rank", C_NAVY), expected);
}

TEST_F(Drawing, ArrowsAreTheTrianglesOfTheirSymbol)
{
    // The Up button: 20 by 20 at (150, 10), no text: a 12-pixel triangle centred in it.
    const int x = 150, y = 10, x0 = x + 4, y0 = y + 4, x1 = x0 + 12, y1 = y0 + 12;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    struct Case {
        ArrowSymType arrow;
        int p[6];
    } cases[] = {
        {UP_ARROW_SYM, {mx, y0, x0, y1, x1, y1}},
        {DOWN_ARROW_SYM, {mx, y1, x0, y0, x1, y0}},
        {LEFT_ARROW_SYM, {x0, y0, x0, y1, x1, my}},
        {RIGHT_ARROW_SYM, {x0, my, x1, y0, x1, y1}},
    };
    int b = button("root", "Up");
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<char>(c.arrow));
        Win[0].wb[b].arrow = c.arrow;
        drawbutton(0, b, 0);
        Pixels drawn = pixels_of(x, y, 20, 20, C_NAVY);
        KVPset_clip_rect(0, 0, 640, 480);
        KVsetcolor(C_LGRAY);
        KVPfill_rect(x + 2, y + 2, 16, 16);
        KVsetcolor(C_NAVY);
        KVPfillpoly(3, c.p);
        EXPECT_EQ(drawn, pixels_of(x, y, 20, 20, C_NAVY));
        EXPECT_FALSE(drawn.empty());
    }
}

TEST_F(Drawing, DisabledButtonsAreCrossedButTemporarilyDisabledOnesOnlyChangeColour)
{
    // Off: 40 by 20 at (180, 10), disabled, bordered, diagonals on.
    const int x = 180, y = 10, w = 40, h = 20;
    // Inside the frame, the black pixels are those of the line from the bottom-left corner
    // to the top-right one.
    Pixels crossed = pixels_of(x + 2, y + 2, w - 4, h - 4, C_BLACK);
    auto saved = grab(x, y, w, h);
    KVPset_clip_rect(0, 0, 640, 480);
    KVsetcolor(C_WHITE);
    KVPfill_rect(x, y, w, h);
    KVsetcolor(C_BLACK);
    KVPline(x, y + h - 1, x + w - 1, y);
    EXPECT_EQ(crossed, pixels_of(x + 2, y + 2, w - 4, h - 4, C_BLACK));
    EXPECT_GT(crossed.size(), 30u);
    for (int r = 0; r < h; r++) KVPfastrow(x, y + r, &saved[static_cast<size_t>(r) * w], w);
    EXPECT_TRUE(label_pixels("root", "Off", C_NAVY).empty());
    EXPECT_FALSE(label_pixels("root", "Off", C_RED).empty());

    // Help goes TMP_DISABLED under a popup window: red label, no diagonal.
    Pixels navy = label_pixels("root", "Help", C_NAVY);
    KVdrawnamedwindow("Panel", BSTORE, 1);
    EXPECT_EQ(Win[0].wb[button("root", "Help")].active, TMP_DISABLED);
    EXPECT_EQ(Win[0].wb[button("root", "Area")].active, ENABLED);  // drag areas stay
    EXPECT_EQ(Win[0].wb[button("root", "Off")].active, DISABLED);
    EXPECT_EQ(label_pixels("root", "Help", C_RED), navy);
    EXPECT_TRUE(pixels_of(12, 12, 56, 16, C_BLACK).empty());
    KVremovenamedwindow("Panel");
    EXPECT_EQ(Win[0].wb[button("root", "Help")].active, ENABLED);
    EXPECT_EQ(label_pixels("root", "Help", C_NAVY), navy);
}

TEST_F(Drawing, AButtonWithoutLabelShowsOnlyFaceAndFrame)
{
    EXPECT_TRUE(label_pixels("root", "Blank", C_NAVY).empty());
    EXPECT_EQ(KVPget_pixel(230, 10), C_BLACK);
    EXPECT_EQ(KVPget_pixel(231, 11), C_WHITE);
    EXPECT_EQ(KVPget_pixel(250, 20), C_LGRAY);
    // A drag area is a plain face in its colour.
    EXPECT_EQ(pixels_of(10, 200, 100, 60, C_WHITE).size(), 6000u);
}

TEST_F(Drawing, WindowBordersAreNestedFramesAndTheInteriorIsTheClip)
{
    KVdrawnamedwindow("Panel", 0, 0);  // 340,200 200x150 peach, border 3 navy
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(KVPget_pixel(340 + i, 260), C_NAVY);
        EXPECT_EQ(KVPget_pixel(539 - i, 260), C_NAVY);
        EXPECT_EQ(KVPget_pixel(400, 349 - i), C_NAVY);
    }
    EXPECT_EQ(KVPget_pixel(343, 300), C_PEACH);
    // Drawing in the current window stops at its border.
    KVsetcolor(C_GREEN);
    KVwfillrect(-10, -10, 300, 300);
    EXPECT_EQ(KVPget_pixel(342, 202), C_NAVY);
    EXPECT_EQ(KVPget_pixel(343, 203), C_GREEN);
    EXPECT_EQ(KVPget_pixel(536, 346), C_GREEN);
    EXPECT_EQ(KVPget_pixel(537, 346), C_NAVY);
    // root has no border: filled whole.
    EXPECT_EQ(KVPget_pixel(0, 479), C_LGRAY);
    EXPECT_EQ(KVPget_pixel(639, 0), C_LGRAY);
}

TEST_F(Drawing, DecorationsOfEveryType)
{
    // LINE width 1: (10,130) to (110,130), the end point excluded.
    EXPECT_EQ(pixels_of(0, 130, 120, 1, C_RED).size(), 100u);
    EXPECT_EQ(KVPget_pixel(110, 130), C_LGRAY);
    // LINE width 3, slanted: doubled by a horizontal line one row down.
    EXPECT_EQ(KVPget_pixel(10, 140), C_RED);
    EXPECT_EQ(KVPget_pixel(10, 141), C_RED);
    EXPECT_EQ(KVPget_pixel(109, 141), C_RED);
    EXPECT_EQ(KVPget_pixel(110, 141), C_LGRAY);
    // LINE width 3, vertical: doubled one column right.
    EXPECT_EQ(pixels_of(120, 125, 2, 50, C_RED).size(), 80u);
    // RECT outline, double outline, filled.
    EXPECT_EQ(KVPget_pixel(130, 130), C_GREEN);
    EXPECT_EQ(KVPget_pixel(131, 131), C_LGRAY);
    EXPECT_EQ(KVPget_pixel(171, 131), C_GREEN);
    EXPECT_EQ(KVPget_pixel(172, 132), C_LGRAY);
    EXPECT_EQ(KVPget_pixel(199, 149), C_GREEN);
    EXPECT_EQ(KVPget_pixel(198, 148), C_GREEN);
    EXPECT_EQ(pixels_of(210, 130, 30, 20, C_GREEN).size(), 600u);
    // Labels: the text in its colour, the shadow one pixel down and right.
    KVsetfont(LARGE);
    EXPECT_EQ(pixels_of(0, 80, 100, 30, C_NAVY), text_pixels(10, 100, "Title", C_NAVY, 0, 80, 100, 30));
    Pixels shadow = text_pixels(11, 101, "Title", C_RED, 0, 80, 100, 30);
    for (auto &p : pixels_of(0, 80, 100, 30, C_RED))
        EXPECT_TRUE(std::find(shadow.begin(), shadow.end(), p) != shadow.end());
    EXPECT_FALSE(pixels_of(0, 80, 100, 30, C_RED).empty());
    KVsetfont(SMALL);
    EXPECT_EQ(pixels_of(0, 108, 100, 14, C_NAVY), text_pixels(10, 120, "small", C_NAVY, 0, 108, 100, 14));
}

TEST_F(Drawing, ShadedFramesAroundFieldsAndDragAreas)
{
    // Field Box: (150, 300) 40 by 20.
    KVframefield("root", "Box", C_WHITE, C_DGRAY);
    const int fx = 150, fy = 300, fw = 40, fh = 20;
    std::set<std::pair<int, int>> tl, br;
    for (int x = fx - 1; x < fx + fw; x++) tl.insert({x, fy - 1});
    for (int x = fx - 2; x < fx + fw + 1; x++) tl.insert({x, fy - 2});
    for (int y = fy - 1; y < fy + fh; y++) tl.insert({fx - 1, y});
    for (int y = fy - 2; y < fy + fh + 1; y++) tl.insert({fx - 2, y});
    for (int x = fx; x < fx + fw; x++) br.insert({x, fy + fh});
    for (int x = fx - 1; x < fx + fw + 1; x++) br.insert({x, fy + fh + 1});
    for (int y = fy; y < fy + fh; y++) br.insert({fx + fw, y});
    for (int y = fy - 1; y < fy + fh + 1; y++) br.insert({fx + fw + 1, y});
    for (auto p : br) tl.erase(p);
    auto as_set = [](const Pixels &ps, int dx, int dy) {
        std::set<std::pair<int, int>> out;
        for (auto p : ps) out.insert({p.first + dx, p.second + dy});
        return out;
    };
    EXPECT_EQ(as_set(pixels_of(fx - 5, fy - 5, fw + 10, fh + 10, C_WHITE), fx - 5, fy - 5), tl);
    EXPECT_EQ(as_set(pixels_of(fx - 5, fy - 5, fw + 10, fh + 10, C_DGRAY), fx - 5, fy - 5), br);

    // Around a drag area of a window away from the origin.
    KVdrawnamedwindow("Panel", 0, 0);
    KVsetcurrentnamedwindow("message");
    KVframedragarea("Panel", "PanelArea", C_RED, C_GREEN);
    EXPECT_EQ(KVPget_pixel(340 + 70 - 1, 200 + 10 - 1), C_RED);
    EXPECT_EQ(KVPget_pixel(340 + 70 - 2, 200 + 30), C_RED);
    EXPECT_EQ(KVPget_pixel(340 + 120 + 1, 200 + 30), C_GREEN);
    EXPECT_EQ(KVPget_pixel(340 + 90, 200 + 60), C_GREEN);
    EXPECT_EQ(InfState.cw, getname(Win, InfState.numwindows, "message", "window"));
}

TEST_F(Drawing, PopupMenusOpenHighlightAndCloseOverTheirBackground)
{
    auto before = grab(0, 0, 640, 480);
    KVsetcurrentnamedwindow("message");
    set_menu_width(0, 60);
    KVcreatenamedpopup("FileMenu");
    const Popupmenu &p = Popups[0];
    EXPECT_EQ(p.ht, 15 * 2 + 7);  // Hidden takes no slot
    KVsetfont(LARGE);
    EXPECT_EQ(InfState.level, 2);
    EXPECT_EQ(InfState.activepopupwindow, 0);
    EXPECT_EQ(InfState.backingstore[1].inuse, 1);
    EXPECT_EQ(KVPget_pixel(100, 60), C_BLACK);
    EXPECT_EQ(KVPget_pixel(100 + p.wd - 1, 60 + p.ht - 1), C_BLACK);
    EXPECT_EQ(KVPget_pixel(101, 61), C_LGRAY);
    // Slot 0: Open, enabled colour, baseline 60 + 15; slot 1: Save as, disabled colour.
    EXPECT_EQ(pixels_of(101, 61, p.wd - 2, 15, C_BLACK), text_pixels(106, 75, "Open", C_BLACK, 101, 61, p.wd - 2, 15));
    EXPECT_EQ(pixels_of(101, 76, p.wd - 2, 20, C_DGRAY), text_pixels(106, 90, "Save as", C_DGRAY, 101, 76, p.wd - 2, 20));

    highlight(110, 80);  // slot 1: rows 78 .. 92
    EXPECT_EQ(KVPget_pixel(101, 78), C_YELLOW);
    EXPECT_EQ(KVPget_pixel(101, 92), C_YELLOW);
    EXPECT_EQ(KVPget_pixel(101, 77), C_LGRAY);
    highlight(110, 66);  // slot 0: the old row goes back to the background
    EXPECT_EQ(KVPget_pixel(101, 78), C_LGRAY);
    EXPECT_EQ(KVPget_pixel(101, 63), C_YELLOW);
    highlight(5, 5);     // off the menu
    EXPECT_EQ(KVPget_pixel(101, 63), C_LGRAY);

    removepopup();
    EXPECT_EQ(grab(0, 0, 640, 480), before);
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(InfState.activepopupwindow, -1);
    EXPECT_EQ(InfState.backingstore[1].inuse, 0);
    EXPECT_EQ(Popups[0].active, 0);
    EXPECT_EQ(InfState.cw, getname(Win, InfState.numwindows, "message", "window"));
}

TEST_F(Drawing, CheckMarksAndTheirRows)
{
    // Options: a check list at (300, 60) with Grid (checked) and Axes; text at x + 16.
    KVinvisiblemenuitem("Options", "Grid");
    set_menu_width(1, 60);
    KVcreatenamedpopup("Options");
    const Popupmenu &p = Popups[1];
    EXPECT_EQ(p.ht, 15 + 7);
    Cursy = 0;
    KVtogglecheck("Options", "Axes");  // item 1, but slot 0 with Grid invisible
    KVsetfont(LARGE);
    EXPECT_EQ(pixels_of(301, 63, 15, 15, C_BLACK), text_pixels(306, 75, "*", C_BLACK, 301, 63, 15, 15));
    KVsetfont(LARGE);
    EXPECT_EQ(pixels_of(316, 63, p.wd - 17, 15, C_BLACK), text_pixels(316, 75, "Axes", C_BLACK, 316, 63, p.wd - 17, 15));
    EXPECT_EQ(Popups[1].item[1].checked, 1);
    // The cursor on the row: repainted in the highlight colour, the mark gone again.
    Cursy = 70;
    KVtogglecheck("Options", "Axes");
    EXPECT_EQ(KVPget_pixel(301, 64), C_YELLOW);
    EXPECT_TRUE(pixels_of(301, 63, 15, 15, C_BLACK).empty());
    removepopup();
    // Closed: only the flag changes.
    auto before = grab(0, 0, 640, 480);
    KVtogglecheck("Options", "Grid");
    EXPECT_EQ(Popups[1].item[0].checked, 0);
    EXPECT_EQ(grab(0, 0, 640, 480), before);
}

TEST_F(Drawing, PopupWindowsSaveWhatTheyCoverAndStackByLevel)
{
    auto before = grab(0, 0, 640, 480);
    KVdrawnamedwindow("Panel", BSTORE, 1);
    const int panel = getname(Win, InfState.numwindows, "Panel", "window");
    EXPECT_EQ(InfState.level, 2);
    EXPECT_EQ(Win[panel].active, 2);
    EXPECT_EQ(InfState.backingstore[2].inuse, 1);
    // The redraw draws level 1 then level 2: the Panel stays on top.
    KVsetcolor(C_GREEN);
    KVPset_clip_rect(0, 0, 640, 480);
    KVPfill_rect(0, 0, 640, 480);
    KVredrawactivewindows();
    EXPECT_EQ(KVPget_pixel(345, 300), C_PEACH);
    EXPECT_EQ(KVPget_pixel(20, 300), C_LGRAY);
    KVremovenamedwindow("Panel");
    EXPECT_EQ(InfState.level, 1);
    EXPECT_EQ(Win[panel].active, 0);
    EXPECT_EQ(InfState.backingstore[2].inuse, 0);
    EXPECT_EQ(grab(0, 0, 640, 480), before);

    // Without backing store the window's pixels stay for the application to repaint.
    KVdrawnamedwindow("Panel", NOBSTORE, 0);
    KVremovenamedwindow("Panel");
    EXPECT_EQ(KVPget_pixel(345, 300), C_PEACH);
    EXPECT_EQ(InfState.level, 1);
}

TEST_F(Drawing, BackingStoreMisusesAreFatal)
{
    struct Case {
        std::function<void()> act;
        std::string message;
    } cases[] = {
        {[] { KVdrawnamedwindow("Panel", BSTORE, 0); KVdrawnamedwindow("Panel", BSTORE, 0); },
         "Error - backing store 2 is already occupied.\n"},
        {[] { KVdrawnamedwindow("Slot1", BSTORE, 0); KVcreatenamedpopup("FileMenu"); },
         "Error - bstore 1 is already occupied.\n"},
        {[] { KVdrawnamedwindow("Nowhere", 0, 0); },
         "getname: Couldn't find |window| named |Nowhere|\n"},
    };
    for (const Case &c : cases) {
        KVreset_toolkit();
        KVreset_logs();
        init(std::string(TestInterface) + "WINDOW(Slot1 10 10 50 50 black white black 1 0 1)\n");
        EXPECT_TRUE(runs_fatal(c.act)) << c.message;
        std::string log = error_log();
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), c.message.size())), c.message);
    }
    KVreset_toolkit();
    KVreset_logs();
    init(TestInterface, NOBSTORE);
    EXPECT_TRUE(runs_fatal([] { KVdrawnamedwindow("Panel", BSTORE, 0); }));
    EXPECT_NE(error_log().find("Error - interface was not initialized withbacking store.\n"
                               "In KVinterfaceinit, pass BSTORE as the bstore argument.\n"),
              std::string::npos);
}

TEST_F(Drawing, WindowsAndMenusAtTheLimitsOfTheFileDrawOnlyWhatIsVisible)
{
    KVreset_toolkit();
    init(std::string(TestInterface) +
         "WINDOW(Far 10000 10000 10000 10000 black red black 1000 0 5)\n"
         "BUTTON(b |\\>far| 10000 10000 10000 10000 black black green Press 1 1 0 C)\n"
         "DRAGAREA(d -10000 -10000 10000 10000 green Drag 1)\n"
         "LINE(-10000 -10000 10000 10000 2 green)\n"
         "RECT(-10000 -10000 10000 10000 green 2 none)\n"
         "LABEL(10000 -10000 green |far|)\n"
         "WINDOW(Cover -9000 -9500 10000 10000 black red black 1000 0 5)\n"
         "BUTTON(b |\\^a@b| 9000 9500 10000 10000 black black green Press 1 1 0 R)\n"
         "POPUP(FarMenu 10000 10000 black dgray lgray black 1)\n"
         "PLABEL(Item 1 Item |Item| 1)\n");
    KVdrawnamedwindow("root", 0, 0);
    const auto before = grab(0, 0, 640, 480);
    KVdrawnamedwindow("Far", BSTORE, 0);
    KVcreatenamedpopup("FarMenu");
    removepopup();
    EXPECT_TRUE(grab(0, 0, 640, 480) == before) << "nothing of Far is on the screen";
    KVremovenamedwindow("Far");

    // Cover reaches 1000 and 500 pixels into the screen, which its border of 1000 fills;
    // removing it puts back everything it covered.
    KVdrawnamedwindow("Cover", BSTORE, 0);
    EXPECT_EQ(pixels_of(0, 0, 640, 480, C_BLACK).size(), 640u * 480u);
    KVremovenamedwindow("Cover");
    EXPECT_TRUE(grab(0, 0, 640, 480) == before);
}

TEST_F(Drawing, ScreenshotOfWindowsAndAMenu)
{
    KVdrawnamedwindow("message", 0, 0);
    KVdisplayhelpmessage(1);
    KVdrawnamedwindow("Panel", BSTORE, 1);
    KVframedragarea("Panel", "PanelArea", C_WHITE, C_DGRAY);
    set_menu_width(1, 60);
    KVcreatenamedpopup("Options");
    highlight(320, 80);
    const char *dir = std::getenv("TW_SCREENSHOT_DIR");
    std::string path = std::string(dir ? dir : ".") + "/toolkit_drawing.png";
    EXPECT_EQ(KVPsave_png(path.c_str()), 1);
}

}  // namespace
