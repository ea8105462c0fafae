/*
 * Gives each test a freshly reset toolkit running on a small interface text, and ways to see what
 * it did. The handlers named in that text are bound through a command table to recorders, which
 * append a line per call to one shared list. The helpers at the end read pixels from the
 * framebuffer, either whole or as the positions of one colour. SetUp registers the table, so it
 * has to run before init loads the text that refers to it.
 */
#include "toolkit_fixture.h"

#include "toolkit/command_table.h"

#include <cstdio>

namespace tw_test {

std::vector<std::string> Calls;

// Writes entries such as "Press Go:12,8,0", and an empty name when the pointer is null, as in
// "Redraw :0,0,0". Tests match on the leading word, so it must stay first.
static int record(const char *what, const char *name, int x, int y, int code)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %s:%d,%d,%d", what, name ? name : "", x, y, code);
    Calls.push_back(buf);
    return 1;
}

static int h_press(const char *n, int x, int y, int c) { return record("Press", n, x, y, c); }
static int h_drag(const char *n, int x, int y, int c) { return record("Drag", n, x, y, c); }
static int h_item(const char *n, int x, int y, int c) { return record("Item", n, x, y, c); }
static int h_cancel(const char *n, int x, int y, int c) { return record("Cancel", n, x, y, c); }
static int h_tick(const char *n, int x, int y, int c) { return record("Tick", n, x, y, c); }
static int h_menu(const char *n, int x, int y, int c) { return record("FileMenu", n, x, y, c); }
static int h_redraw(const char *n, int x, int y, int c) { return record("Redraw", n, x, y, c); }

// The names must match those used in the interface text. Redraw does not occur there; tests that
// want it append a REDRAWFUNC line.
static const IntrFunction Commands[] = {
    {"Press", h_press}, {"Drag", h_drag},         {"Item", h_item},     {"Cancel", h_cancel},
    {"Tick", h_tick},   {"FileMenu", h_menu},     {"Redraw", h_redraw},
};

// The four colours stand in the order of C_RED to C_NAVY (8 to 11) in the header, and the windows
// in slot order, with Panel third as slot 2. Tests depend on both, so add new entries after the
// existing ones.
const char *const TestInterface = R"(
(red 63 0 0)
(green 0 63 0)
(yellow 63 63 0)
(navy 0 0 30)
BUTTONSTUFF(black 1 white dgray)
HIGHLIGHT(yellow)
COLORLIST(red green yellow navy peach)
FUNCTION(Tick 0 0)
MSG(hm10 |First line|)
MSG(hm11 |Second line|)
MSG(hm12 ||)
MSG(hm20 |Two a|)
MSG(hm21 |Two b|)
MSG(hm22 |Two c|)
MSG(hm40 |Four a|)
MSG(hm41 |Four b|)
MSG(hm42 |Four c|)
MSG(AlertA |Something went wrong|)
MSG(AlertB |Try again|)
POPUP(FileMenu 100 60 black dgray lgray black 0)
PLABEL(Open 1 Item |Open|)
PLABEL(Hidden -1 Item |Hidden|)
PLABEL(Save 0 Item |Save as|)
POPUP(Options 300 60 lgray black dgray navy 1 Cancel)
PLABEL(Grid 1 Item |Grid| 1)
PLABEL(Axes 1 Item |Axes|)
WINDOW(root 0 0 640 480 black lgray black 0 0 0)
BUTTON(Help |Help| 10 10 60 20 navy red lgray Press 1 1 0 Center)
BUTTON(Rank |Rank@Value| 80 10 60 30 navy red lgray Press 1 1 0 Center)
BUTTON(Up |\^| 150 10 20 20 navy red lgray Press 1 1 1 Center)
BUTTON(Off |Off| 180 10 40 20 navy red lgray Press 1 0 0 Center)
BUTTON(Blank |@@| 230 10 40 20 navy red lgray Press 1 1 0 Center)
BUTTON(File |File| 280 10 50 20 navy red lgray @FileMenu 1 1 0 Left)
BUTTONS(Flat |Flat| 340 10 50 20 navy red lgray Press 0 1 0 Right)
DRAGAREA(Area 10 200 100 60 white Drag 1)
LABEL(10 100 navy |Title| red)
LABELS(10 120 navy |small|)
LINE(10 130 110 130 1 red)
LINE(10 140 110 160 3 red)
LINE(120 130 120 170 3 red)
RECT(130 130 30 20 green 1 none)
RECT(170 130 30 20 green 3 none)
RECT(210 130 30 20 green 1 fill)
WINDOW(message 0 420 640 60 navy white black 2 0 0)
WINDOW(Panel 340 200 200 150 black peach navy 3 0 2)
BUTTON(Go |Go| 10 10 50 20 navy red lgray Press 1 1 0 Right)
DRAGAREA(PanelArea 70 10 50 50 white Drag 1)
WINDOW(alert 150 150 300 100 red white black 2 0 3)
WINDOW(help 40 40 560 380 black white black 2 0 4)
BUTTON(helpprev |Prev| 10 345 60 20 navy red lgray Press 1 1 0 Center)
BUTTON(helpnext |Next| 80 345 60 20 navy red lgray Press 1 1 0 Center)
FIELD(VERSION 500 462 100 12 navy)
FIELD(Box 150 300 40 20 red)
)";

void ToolkitTest::SetUp()
{
    TempDirTest::SetUp();
    // Toolkit state is global and outlives a test object, so leftovers of an earlier test are
    // dropped before the table is registered.
    KVreset_toolkit();
    Calls.clear();
    KVregistercommands(Commands, sizeof Commands / sizeof Commands[0]);
}

void ToolkitTest::TearDown()
{
    // The toolkit is reset while its commands are still registered, and only then is the table
    // taken away.
    KVreset_toolkit();
    KVregistercommands(nullptr, 0);
    Calls.clear();
    TempDirTest::TearDown();
}

void ToolkitTest::init(const std::string &text, int bstore)
{
    // The file must exist before the toolkit is started on it.
    write_file("test.inf", text);
    KVinterfaceinit("Tarnwick test", "test.inf", bstore, "w", 16, 0, nullptr);
}

std::vector<unsigned char> grab(int x, int y, int wd, int ht)
{
    // Row by row, so the pixel at column c and row r of the rectangle is element r * wd + c.
    std::vector<unsigned char> out;
    for (int r = 0; r < ht; r++)
        for (int c = 0; c < wd; c++) out.push_back(static_cast<unsigned char>(KVPget_pixel(x + c, y + r)));
    return out;
}

std::vector<std::pair<int, int>> pixels_of(int x, int y, int wd, int ht, int c)
{
    std::vector<std::pair<int, int>> out;
    // The fixed scan order, rows first, lets two results be compared directly with ==.
    for (int r = 0; r < ht; r++)
        for (int k = 0; k < wd; k++)
            if (KVPget_pixel(x + k, y + r) == c) out.push_back({k, r});
    return out;
}

std::vector<std::pair<int, int>> text_pixels(int x, int y, const char *text, int c, int rx,
                                             int ry, int rwd, int rht)
{
    // The area is saved before anything is painted over it and copied back at the end, so the
    // caller's screen survives the measurement.
    std::vector<unsigned char> saved = grab(rx, ry, rwd, rht);
    int colour = KVgetcolor();
    KVPset_clip_rect(0, 0, 640, 480);
    // A background of a colour the text does not use.
    KVsetcolor(c == C_WHITE ? C_BLACK : C_WHITE);
    KVPfill_rect(rx, ry, rwd, rht);
    KVsetcolor(c);
    // The drawing call takes a writable string, hence the copy.
    std::string copy(text);
    KVPdraw_string(x, y, &copy[0]);
    std::vector<std::pair<int, int>> out = pixels_of(rx, ry, rwd, rht, c);
    for (int r = 0; r < rht; r++) KVPfastrow(rx, ry + r, &saved[static_cast<size_t>(r) * rwd], rwd);
    KVsetcolor(colour);
    // The clip rectangle was opened to the whole screen above, so the current window is set again
    // to bring back its own.
    KVPsetcurrentwindow(InfState.cw);
    return out;
}

}  // namespace tw_test
