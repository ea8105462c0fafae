#include "test_support.h"

#include "toolkit/interface_file.h"
#include "toolkit/interface_model.h"
#include "toolkit/log.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace tw_test;

namespace {

int h_file(const char *, int, int, int) { return 1; }
int h_quit(const char *, int, int, int) { return 1; }
int h_drag(const char *, int, int, int) { return 1; }
int h_redraw(const char *, int, int, int) { return 1; }
int h_intro(const char *, int, int, int) { return 1; }

// The handler a binding calls.
KVHandler handler(const IntrFunction *f) { return f ? f->funcptr : nullptr; }

const IntrFunction TestCommands[] = {
    {"File", h_file},     {"Quit", h_quit},     {"DragMap", h_drag},
    {"RedrawAll", h_redraw}, {"DoIntro", h_intro}, {"quit", h_file},
};

const std::string Banner = "Kelvan Interface Handler Library Version 2.0.6\n";

class InterfaceFileTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        KVreset_interface_model();
        KVregistercommands(TestCommands, sizeof TestCommands / sizeof TestCommands[0]);
    }
    void TearDown() override
    {
        KVreset_interface_model();
        KVregistercommands(nullptr, 0);
        TempDirTest::TearDown();
    }

    // Both passes over text, as KVinterfaceinit reads its file.
    static void load(const std::string &text)
    {
        write_file("test.inf", text);
        readfilepass1("test.inf");
        readinterfacefile("test.inf");
    }

    // Loading text stops the program; error.log ends with exactly message.
    static void expect_fatal(const std::string &text, const std::string &message)
    {
        int status = 0;
        EXPECT_TRUE(runs_fatal([&] { load(text); }, &status)) << text;
        EXPECT_EQ(status, -1);
        std::string log = error_log();
        ASSERT_GE(log.size(), message.size()) << log;
        EXPECT_EQ(log.substr(log.size() - message.size()), message) << text;
    }

    // Each file text stops the program with its message.
    static void expect_all_fatal(const std::vector<std::pair<std::string, std::string>> &cases)
    {
        for (const auto &[text, message] : cases) {
            expect_fatal(text, message);
            KVreset_logs();
        }
    }

    static std::string parse_error(int line, const std::string &line_text)
    {
        return "Error on line: " + std::to_string(line) + ".\nLine: |" + line_text +
               "|\nMessage: parse error.\n";
    }
};

const char *const Window = "window (W1 0 0 100 50 black lgray dgray 2 0 0)\n";

std::string n_statements(int n, const std::string &prefix, const std::string &rest)
{
    std::string s;
    for (int i = 0; i < n; i++) s += prefix + std::to_string(i) + rest + "\n";
    return s;
}

}  // namespace

TEST_F(InterfaceFileTest, FullFileFillsEveryRecord)
{
    load("# a small interface\n"
         "PALETTE\n"
         "( skyblue 20 30 63 )\n"
         "ALIAS ( frame dgray )\n"
         "HIGHLIGHT ( skyblue )\n"
         "SPEEDUP ( 3 )\n"
         "COLORLIST ( black white frame skyblue peach )\n"
         "BUTTONSTUFF ( black 1 white frame )\n"
         "CANCEL ( a b c d )\n"
         "FUNCTION ( DoIntro 5 1 0 )\n"
         "REDRAWFUNC ( RedrawAll )\n"
         "MSG ( hm10 |Pick a statistic| )\n"
         "POPUP ( File 10 20 black lgray white frame 1 Quit )\n"
         "PLABEL ( Open 1 File |Open...| 1 )\n"
         "PLABEL ( Gone -1 @Quit |Hidden| )\n"
         "WINDOW ( root 0 0 640 480 black white frame 1 1 0 )\n"
         "BUTTON ( FileBtn |File| 5 6 60 20 black lgray white @File 1 1 0 Left )\n"
         "BUTTONS ( Small |a@b| 1 2 3 4 black lgray white Quit 0 -1 1 Right )\n"
         "DRAGAREA ( MapArea 10 11 200 100 skyblue DragMap 1 )\n"
         "LABEL ( 7 8 black |Title| )\n"
         "LABELS ( 9 10 white |Sub| black )\n"
         "RECT ( 1 2 3 4 frame 1 FILL )\n"
         "RECT ( 5 6 7 8 black 3 outline )\n"
         "LINE ( 1 2 30 40 1 black )\n"
         "LINE ( 1 2 1 40 2 white )\n"
         "FIELD ( Name 11 12 13 14 peach )\n"
         "END\n");

    EXPECT_EQ(Colorlist[8], std::string("skyblue"));
    EXPECT_EQ(Colorlist[9], nullptr);
    EXPECT_EQ(Interface_Palette[24], 20);
    EXPECT_EQ(Interface_Palette[25], 30);
    EXPECT_EQ(Interface_Palette[26], 63);
    EXPECT_EQ(InfState.highlight, 8);
    EXPECT_EQ(InfState.speedup, 3);
    const unsigned char list0[5] = {0, 1, 2, 8, 7};
    EXPECT_EQ(std::memcmp(InfState.colorlist[0], list0, 5), 0);
    EXPECT_EQ(InfState.buttonborder, 0);
    EXPECT_EQ(InfState.diagonals, 1);
    EXPECT_EQ(InfState.buttonTLcolor, 1);
    EXPECT_EQ(InfState.buttonBRcolor, 2);
    EXPECT_EQ(handler(InfState.redrawfunc), h_redraw);
    EXPECT_EQ(InfState.keyfunc, nullptr);

    ASSERT_EQ(InfState.numfuncs, 1);
    const Function &f = InfState.funcs[0];
    EXPECT_STREQ(f.name, "DoIntro");
    EXPECT_EQ(f.dtime, 5);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.mouse_off, 0);
    EXPECT_EQ(f.itime, -1);
    EXPECT_EQ(handler(f.func), h_intro);

    ASSERT_EQ(InfState.nummsgs, 1);
    EXPECT_STREQ(InfState.msgs[0].name, "hm10");
    EXPECT_STREQ(InfState.msgs[0].text, "Pick a statistic");

    ASSERT_EQ(InfState.numpopups, 1);
    const Popupmenu &p = Popups[0];
    EXPECT_STREQ(p.name, "File");
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(p.checklist, 1);
    EXPECT_EQ(p.active, 0);
    EXPECT_EQ(handler(p.func), h_quit);
    ASSERT_EQ(p.numitems, 2);
    EXPECT_STREQ(p.item[0].name, "Open");
    EXPECT_STREQ(p.item[0].text, "Open...");
    EXPECT_EQ(p.item[0].active, ENABLED);
    EXPECT_EQ(p.item[0].checked, 1);
    EXPECT_EQ(handler(p.item[0].func), h_file);
    EXPECT_EQ(p.item[1].active, INVISIBLE);
    EXPECT_EQ(p.item[1].checked, 0);
    EXPECT_EQ(handler(p.item[1].func), h_quit);

    ASSERT_EQ(InfState.numwindows, 1);
    const KVWindow &w = Win[0];
    EXPECT_STREQ(w.name, "root");
    EXPECT_EQ(w.wd, 640);
    EXPECT_EQ(w.ht, 480);
    EXPECT_EQ(w.fgcolor, 0);
    EXPECT_EQ(w.bgcolor, 1);
    EXPECT_EQ(w.bordercolor, 2);
    EXPECT_EQ(w.bordersize, 1);
    EXPECT_EQ(w.active, 1);
    EXPECT_EQ(w.bstore_to_use, 0);
    EXPECT_EQ(w.popup, 0);

    ASSERT_EQ(w.numbuttons, 3);
    const KVButton &b = w.wb[0];
    EXPECT_STREQ(b.name, "FileBtn");
    EXPECT_STREQ(b.text, "File");
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 6);
    EXPECT_EQ(b.wd, 60);
    EXPECT_EQ(b.ht, 20);
    EXPECT_EQ(b.efgcolor, 0);
    EXPECT_EQ(b.dfgcolor, 4);
    EXPECT_EQ(b.bgcolor, 1);
    EXPECT_EQ(handler(b.func), h_file);
    EXPECT_EQ(b.popupmenunum, 0);
    EXPECT_EQ(b.border, 1);
    EXPECT_EQ(b.active, ENABLED);
    EXPECT_EQ(b.repeatable, 0);
    EXPECT_EQ(b.labpos, LEFT);
    EXPECT_EQ(b.tsize, LARGE);
    EXPECT_EQ(b.arrow, NO_ARROW_SYM);
    EXPECT_EQ(b.drag, 0);

    const KVButton &s = w.wb[1];
    EXPECT_STREQ(s.text, "a@b");
    EXPECT_EQ(s.tsize, SMALL);
    EXPECT_EQ(s.active, INVISIBLE);
    EXPECT_EQ(s.repeatable, 1);
    EXPECT_EQ(s.labpos, RIGHT);
    EXPECT_EQ(s.popupmenunum, -1);

    const KVButton &d = w.wb[2];
    EXPECT_STREQ(d.name, "MapArea");
    EXPECT_EQ(d.text, nullptr);
    EXPECT_EQ(d.drag, 1);
    EXPECT_EQ(d.bgcolor, 8);
    EXPECT_EQ(d.efgcolor, 16);
    EXPECT_EQ(d.dfgcolor, 16);
    EXPECT_EQ(handler(d.func), h_drag);
    EXPECT_EQ(d.active, ENABLED);
    EXPECT_EQ(d.border, 0);
    EXPECT_EQ(d.tsize, LARGE);
    EXPECT_EQ(d.popupmenunum, -1);

    ASSERT_EQ(w.numgraphics, 6);
    const GraphicType *g = w.graphics.data();
    EXPECT_EQ(g[0].type, 6);
    EXPECT_STREQ(g[0].text, "Title");
    EXPECT_EQ(g[0].shadowcolor, 255);
    EXPECT_EQ(g[0].y, 8);
    EXPECT_EQ(g[1].type, 7);
    EXPECT_EQ(g[1].color, 1);
    EXPECT_EQ(g[1].shadowcolor, 0);
    EXPECT_EQ(g[2].type, 3);
    EXPECT_EQ(g[2].attrib, 1);
    EXPECT_EQ(g[2].color, 2);
    EXPECT_EQ(g[3].type, 4);
    EXPECT_EQ(g[3].attrib, 0);
    EXPECT_EQ(g[4].type, 1);
    EXPECT_EQ(g[4].wd, 30);
    EXPECT_EQ(g[4].ht, 40);
    EXPECT_EQ(g[5].type, 2);
    EXPECT_EQ(g[5].color, 1);

    ASSERT_EQ(InfState.numfields, 1);
    const FieldType &fl = InfState.fields[0];
    EXPECT_STREQ(fl.name, "Name");
    EXPECT_EQ(fl.x, 11);
    EXPECT_EQ(fl.ht, 14);
    EXPECT_EQ(fl.color, 7);

    EXPECT_STREQ(Alias[0], "frame");
    EXPECT_STREQ(Acolor[0], "dgray");
    EXPECT_EQ(Alias[1], nullString);
    EXPECT_FALSE(file_exists("error.log"));  // no warning either
}

TEST_F(InterfaceFileTest, TwoSpellingsOfOneWindowAreEqual)
{
    load("window (W1 0 0 100 50 black lgray dgray 2 0 0)\n"
         "WINDOW(W2,0,0,100,50,black,lgray,dgray,2,0,0)\n");
    ASSERT_EQ(InfState.numwindows, 2);
    const KVWindow &a = Win[0], &b = Win[1];
    EXPECT_STREQ(a.name, "W1");
    EXPECT_STREQ(b.name, "W2");
    auto fields = [](const KVWindow &w) {
        return std::vector<int>{w.active, w.bstore_to_use, w.bstore, w.popup,     w.x,
                                w.y,      w.wd,            w.ht,    w.fgcolor,   w.bgcolor,
                                w.bordercolor, w.bordersize, w.numbuttons, w.numgraphics};
    };
    EXPECT_EQ(fields(a), fields(b));
    EXPECT_EQ(fields(a), (std::vector<int>{0, 0, 0, 0, 0, 0, 100, 50, 0, 4, 2, 2, 0, 0}));
}

TEST_F(InterfaceFileTest, NamesThatSpellKeywordsAreParseErrors)
{
    std::vector<std::pair<std::string, std::string>> cases;
    for (const char *word : {"Line", "Label", "Field", "Button", "labels", "END"}) {
        std::string line = std::string("window (") + word + " 0 0 100 50 black lgray dgray 2 0 0)";
        cases.emplace_back("# first\n" + line + "\n", parse_error(1, line));
    }
    expect_all_fatal(cases);
}

TEST_F(InterfaceFileTest, CancelIsAKeywordOnlyInCapitals)
{
    load("window (cancel 0 0 10 10 black black black 0 0 0)\n"
         "window (Cancel 0 0 10 10 black black black 0 0 0)\n"
         "CANCEL (a b c d)\n");
    ASSERT_EQ(InfState.numwindows, 2);
    EXPECT_STREQ(Win[0].name, "cancel");
    EXPECT_STREQ(Win[1].name, "Cancel");
    expect_fatal("window (CANCEL 0 0 10 10 black black black 0 0 0)\n",
                 parse_error(0, "window (CANCEL 0 0 10 10 black black black 0 0 0)"));
}

TEST_F(InterfaceFileTest, UnterminatedTextEndsAtLineEndWithoutCountingIt)
{
    load("MSG ( a |open text\n)\nMSG ( b |x| )\n");
    EXPECT_STREQ(InfState.msgs[0].text, "open text");
    EXPECT_STREQ(InfState.msgs[1].text, "x");

    // Three lines end before the bad one, but the first is swallowed by the text.
    expect_fatal("MSG ( a |open text\n)\nMSG ( b |x| )\n;\n", parse_error(2, ";"));
}

TEST_F(InterfaceFileTest, SyntaxErrorsReportTheirLine)
{
    expect_all_fatal({
        {"SPEEDUP ( x )\nEND\n", parse_error(0, "SPEEDUP ( x )")},
        {"", parse_error(0, "")},
        {"# only a comment\r\n\r\n", parse_error(2, "")},
        {"END\r\nEND\rEND\nSPEEDUP ( - )\n", parse_error(3, "SPEEDUP ( - )")},
        {"END\nFUNCTION ( DoIntro 1 )\n", parse_error(1, "FUNCTION ( DoIntro 1 )")},
        {"END\nFUNCTION ( DoIntro 1 2 3 4 )\n", parse_error(1, "FUNCTION ( DoIntro 1 2 3 4 )")},
        {"END\nWINDOW ( w 1 2 3 4 black\n", parse_error(2, "")},
        {"MSG ( m |t| ) junk\n", parse_error(0, "MSG ( m |t| ) junk")},
        {"( red 1 2 )\n", parse_error(0, "( red 1 2 )")},
        {"RECT ( 1 2 3 4 black 1 2 )\n", parse_error(0, "RECT ( 1 2 3 4 black 1 2 )")},
        {"window_ (w)\n", parse_error(0, "window_ (w)")},
        {"END\n_x\n", parse_error(1, "_x")},
    });
}

TEST_F(InterfaceFileTest, PositionsSizesAndBordersOutOfRangeAreFatalWithTheirLine)
{
    auto range_error = [](int line, const std::string &text, const std::string &message) {
        return "Error on line: " + std::to_string(line) + ".\nLine: |" + text + "|\nMessage: " +
               message + ".\n";
    };
    const std::string w = "WINDOW ( W 0 0 10 10 black black black 0 0 0 )\n";
    struct Case {
        std::string statement, message;
    } cases[] = {
        {"WINDOW ( W 10001 0 10 10 black black black 0 0 0 )", "position 10001 out of range (-10000 to 10000)"},
        {"WINDOW ( W 0 -10001 10 10 black black black 0 0 0 )", "position -10001 out of range (-10000 to 10000)"},
        {"WINDOW ( W 0 0 2147483647 10 black black black 0 0 0 )", "width or height 2147483647 out of range (0 to 10000)"},
        {"WINDOW ( W 0 0 10 -1 black black black 0 0 0 )", "width or height -1 out of range (0 to 10000)"},
        {"WINDOW ( W 0 0 10 10 black black black 2000000000 0 0 )", "border width 2000000000 out of range (0 to 1000)"},
        {"WINDOW ( W 0 0 10 10 black black black -1 0 0 )", "border width -1 out of range (0 to 1000)"},
        {"BUTTON ( b |t| -2147483648 0 5 5 black black black Quit 0 1 0 C )", "position -2147483648 out of range (-10000 to 10000)"},
        {"BUTTONS ( b |t| 0 0 5 30000 black black black Quit 0 1 0 C )", "width or height 30000 out of range (0 to 10000)"},
        {"DRAGAREA ( d 0 99999 5 5 black Quit 1 )", "position 99999 out of range (-10000 to 10000)"},
        {"DRAGAREA ( d 0 0 10001 5 black Quit 1 )", "width or height 10001 out of range (0 to 10000)"},
        {"LABEL ( 0 20000 black |x| )", "position 20000 out of range (-10000 to 10000)"},
        {"LABELS ( 0 -20000 black |x| )", "position -20000 out of range (-10000 to 10000)"},
        {"RECT ( 0 0 -5 5 black 1 fill )", "width or height -5 out of range (0 to 10000)"},
        {"LINE ( 0 0 2147483647 0 1 black )", "position 2147483647 out of range (-10000 to 10000)"},
        {"LINE ( 0 0 0 -2147483647 1 black )", "position -2147483647 out of range (-10000 to 10000)"},
        {"FIELD ( f 0 0 100000 5 black )", "width or height 100000 out of range (0 to 10000)"},
        {"POPUP ( p 12345 0 black black black black 0 )", "position 12345 out of range (-10000 to 10000)"},
        {"POPUP ( p 0 -12345 black black black black 0 Quit )", "position -12345 out of range (-10000 to 10000)"},
    };
    for (const Case &c : cases) {
        // The statement on the second line of the file, a number on the third.
        std::string text = w + c.statement + "\n";
        expect_fatal(text, range_error(1, c.statement, c.message));
        KVreset_logs();
        size_t cut = c.statement.find(' ', c.statement.find('(') + 2);
        std::string head = c.statement.substr(0, cut), tail = c.statement.substr(cut + 1);
        expect_fatal(w + head + "\n" + tail + "\n", range_error(2, tail, c.message));
        KVreset_logs();
    }
}

TEST_F(InterfaceFileTest, NumbersAtTheEndsOfTheirRangesAreAccepted)
{
    load("WINDOW ( W -10000 10000 10000 0 black black black 1000 0 0 )\n"
         "BUTTON ( b |t| 10000 -10000 0 10000 black black black Quit 0 1 0 C )\n"
         "DRAGAREA ( d -10000 -10000 10000 10000 black Quit 1 )\n"
         "LABEL ( -10000 10000 black |x| )\n"
         "RECT ( 10000 10000 10000 10000 black 2 fill )\n"
         "LINE ( -10000 -10000 10000 10000 -2147483648 black )\n"
         "FIELD ( f 10000 -10000 0 10000 black )\n"
         "POPUP ( p -10000 10000 black black black black 2147483647 )\n"
         "SPEEDUP ( -2147483648 )\n");
    ASSERT_EQ(InfState.numwindows, 1);
    EXPECT_EQ(Win[0].x, -10000);
    EXPECT_EQ(Win[0].wd, 10000);
    EXPECT_EQ(Win[0].bordersize, 1000);
    EXPECT_EQ(Win[0].wb[0].x, 10000);
    EXPECT_EQ(Win[0].graphics[2].ht, 10000);
    EXPECT_EQ(InfState.fields[0].ht, 10000);
    EXPECT_EQ(Popups[0].y, 10000);
    EXPECT_EQ(InfState.speedup, INT_MIN);  // numbers that place nothing stay unbounded
}

TEST_F(InterfaceFileTest, KeptLineTextIsCutAt254Characters)
{
    std::string line = "SPEEDUP ( " + std::string(300, '1') + " ) ;";
    expect_fatal(line + "\n", parse_error(0, line.substr(0, 254)));
}

TEST_F(InterfaceFileTest, PaletteFillsFreeSlotsThenReplacesDefaults)
{
    std::string file = n_statements(8, "( new", " 1 2 3 )");
    file += "( extra 4 5 6 )\n";
    load(file);
    EXPECT_STREQ(Colorlist[15], "new7");
    EXPECT_EQ(Colorlist[16], nullptr);
    EXPECT_STREQ(Colorlist[2], "extra");  // the ninth new name takes dgray's slot
    EXPECT_EQ(Interface_Palette[6], 4);
    EXPECT_STREQ(Colorlist[3], "mgray");
    EXPECT_EQ(KVconvertcolor("dgray"), 255);

    KVreset_interface_model();
    KVregistercommands(TestCommands, 1);
    expect_fatal(n_statements(15, "( new", " 1 2 3 )"),
                 "Too many colors.\nPalette was initialized with 16 colors.\nLast color: |new14|.\n");
}

TEST_F(InterfaceFileTest, RedefiningAColourTakesNoSlot)
{
    load("( black 10 10 10 )\n( WHITE 1 1 1 )\n( LGray 1 2 3 )\n( pink 60 40 40 )\n"
         "( Pink 61 41 41 )\n");
    EXPECT_EQ(Interface_Palette[0], 0);
    EXPECT_EQ(Interface_Palette[3], 63);
    EXPECT_EQ(Interface_Palette[12], 1);  // lgray, slot 4
    EXPECT_EQ(Interface_Palette[14], 3);
    EXPECT_STREQ(Colorlist[8], "pink");
    EXPECT_EQ(Colorlist[9], nullptr);
    EXPECT_EQ(Interface_Palette[24], 61);
}

TEST_F(InterfaceFileTest, TwoHundredFiftySixColourModeHasRoomFor248)
{
    GraphicsMode = G640x480x256;
    load(n_statements(249, "( c", " 1 2 3 )"));
    EXPECT_STREQ(Colorlist[255], "c247");
    EXPECT_EQ(Colorlist[256], nullptr);
    EXPECT_STREQ(Colorlist[2], "c248");
}

TEST_F(InterfaceFileTest, OldPaletteEntryIsFatal)
{
    expect_fatal("( red 9 63 0 0 )\n",
                 "This interface file uses an old palette entry syntax.\n"
                 "  You can no longer set the index of a palette entry in the interface file.\n"
                 "  Please contact Project Kelvan about this problem.\n");
}

TEST_F(InterfaceFileTest, ButtonTextEscapes)
{
    load(std::string(Window) +
         "BUTTON ( b1 |\\<| 0 0 20 20 black black black File 1 1 0 C )\n"
         "BUTTON ( b2 |Next\\>| 0 0 20 20 black black black File 1 1 0 C )\n"
         "BUTTON ( b3 |a\\\\b| 0 0 20 20 black black black File 1 1 0 C )\n"
         "BUTTON ( b4 |\\^up\\v\\| 0 0 20 20 black black black File 1 1 0 C )\n"
         "BUTTON ( b5 |\\x@y| 0 0 20 20 black black black File 1 1 0 C )\n");
    const KVButton *b = Win[0].wb.data();
    EXPECT_STREQ(b[0].text, "");
    EXPECT_EQ(b[0].arrow, LEFT_ARROW_SYM);
    EXPECT_STREQ(b[1].text, "Next");
    EXPECT_EQ(b[1].arrow, RIGHT_ARROW_SYM);
    EXPECT_STREQ(b[2].text, "a\\b");
    EXPECT_EQ(b[2].arrow, NO_ARROW_SYM);
    EXPECT_STREQ(b[3].text, "up");  // the last escape wins, the final backslash goes
    EXPECT_EQ(b[3].arrow, DOWN_ARROW_SYM);
    EXPECT_STREQ(b[4].text, "x@y");
}

TEST_F(InterfaceFileTest, LabelPositionComesFromTheFirstLetter)
{
    load(std::string(Window) +
         "BUTTON ( a |t| 0 0 1 1 black black black File 1 1 0 Left )\n"
         "BUTTON ( b |t| 0 0 1 1 black black black File 1 1 0 CENTER )\n"
         "BUTTON ( c |t| 0 0 1 1 black black black File 1 1 0 R )\n"
         "BUTTON ( d |t| 0 0 1 1 black black black File 1 1 0 middle )\n"
         "BUTTON ( e |t| 0 0 1 1 black black black File 1 1 0 left )\n");
    const KVButton *b = Win[0].wb.data();
    EXPECT_EQ(b[0].labpos, LEFT);
    EXPECT_EQ(b[1].labpos, CENTER);
    EXPECT_EQ(b[2].labpos, RIGHT);
    EXPECT_EQ(b[3].labpos, CENTER);
    EXPECT_EQ(b[4].labpos, CENTER);
}

TEST_F(InterfaceFileTest, PopupColourOrderDependsOnTheCancelFunction)
{
    load("( c1 1 1 1 ) ( c2 2 2 2 ) ( c3 3 3 3 ) ( c4 4 4 4 )\n"
         "POPUP ( Plain 0 0 c1 c2 c3 c4 0 )\n"
         "POPUP ( WithCancel 0 0 c1 c2 c3 c4 0 Quit )\n");
    const Popupmenu &plain = Popups[0], &cancel = Popups[1];
    EXPECT_EQ(plain.enablefg, 8);
    EXPECT_EQ(plain.disablefg, 9);
    EXPECT_EQ(plain.bg, 10);
    EXPECT_EQ(plain.bcolor, 11);
    EXPECT_EQ(plain.func, nullptr);
    EXPECT_EQ(cancel.bg, 8);
    EXPECT_EQ(cancel.enablefg, 9);
    EXPECT_EQ(cancel.disablefg, 10);
    EXPECT_EQ(cancel.bcolor, 11);
    EXPECT_EQ(handler(cancel.func), h_quit);
}

TEST_F(InterfaceFileTest, MenuWidthFollowsTheWidestItemInTheLargeFont)
{
    KVsetfont(12);  // any font setting survives the measuring
    load("POPUP ( Plain 0 0 black black black black 0 )\n"
         "PLABEL ( a 1 File |Wide item text| ) PLABEL ( b -1 File |x| )\n"
         "POPUP ( Checks 0 0 black black black black 1 )\n"
         "PLABEL ( a 1 File |x| ) PLABEL ( b 0 File |Wide item text| ) PLABEL ( c 1 File |y| )\n");
    EXPECT_EQ(KVPgetfont(), 12);
    KVsetfont(LARGE);
    const int large = KVtextwidth("Wide item text");
    KVsetfont(SMALL);
    ASSERT_GT(large, KVtextwidth("Wide item text"));  // the bold face is wider
    EXPECT_EQ(Popups[0].wd, large + 10);
    EXPECT_EQ(Popups[1].wd, large + 20);
    EXPECT_EQ(Popups[0].ht, 0);
}

TEST_F(InterfaceFileTest, FunctionWithoutMouseOffGetsOne)
{
    load("FUNCTION ( DoIntro 7 0 )\nFUNCTION ( @File 0 1 5 )\n");
    EXPECT_EQ(InfState.funcs[0].mouse_off, 1);
    EXPECT_EQ(InfState.funcs[0].dtime, 7);
    EXPECT_EQ(InfState.funcs[0].active, 0);
    EXPECT_EQ(InfState.funcs[1].mouse_off, 5);
    EXPECT_STREQ(InfState.funcs[1].name, "@File");
    EXPECT_EQ(handler(InfState.funcs[1].func), h_file);
}

TEST_F(InterfaceFileTest, FunctionLookupIsCaseInsensitiveAndFirstWins)
{
    // The table holds "Quit" before "quit": every spelling binds the first.
    load("FUNCTION ( QUIT 0 0 )\nFUNCTION ( quit 0 0 )\n");
    EXPECT_EQ(handler(InfState.funcs[0].func), h_quit);
    EXPECT_EQ(handler(InfState.funcs[1].func), h_quit);
}

TEST_F(InterfaceFileTest, BindingFailuresAreFatal)
{
    expect_all_fatal({
        {"FUNCTION ( Nope 0 0 )\n", "getname: Couldn't find |function| named |Nope|\n"},
        {"REDRAWFUNC ( @RedrawAll )\n", "getname: Couldn't find |function| named |@RedrawAll|\n"},
        {"POPUP ( P 0 0 black black black black 0 Nope )\n",
         "getname: Couldn't find |function| named |Nope|\n"},
        {"POPUP ( P 0 0 black black black black 0 ) PLABEL ( i 1 Nope |x| )\n",
         "getname: Couldn't find |function| named |Nope|\n"},
        {std::string(Window) + "BUTTON ( b |t| 0 0 1 1 black black black Nope 1 1 0 C )\n",
         "getname: Couldn't find |function| named |Nope|\n"},
        // The menu a menu button opens must come before it.
        {std::string(Window) + "BUTTON ( b |t| 0 0 1 1 black black black @File 1 1 0 C )\n"
                               "POPUP ( File 0 0 black black black black 0 )\n",
         "getname: Couldn't find |popup| named |File|\n"},
        {std::string(Window) + "DRAGAREA ( d 0 0 1 1 black Nope 1 )\n",
         "getname: Couldn't find |function| named |Nope|\n"},
    });
}

TEST_F(InterfaceFileTest, ColourFailuresAreFatal)
{
    auto missing = [](const std::string &name) {
        return "convertcolor: color alias not found.\n\tAlias = |" + name + "|\n";
    };
    expect_all_fatal({
        {"HIGHLIGHT ( mauve )\n", missing("mauve")},
        {"ALIAS ( frame mauve ) HIGHLIGHT ( frame )\n", missing("frame")},
        {"ALIAS ( a1 white ) ALIAS ( a2 a1 ) HIGHLIGHT ( a2 )\n", missing("a2")},  // one level only
        {"HIGHLIGHT ( later ) ( later 1 1 1 )\n", missing("later")},
    });
}

TEST_F(InterfaceFileTest, AliasesResolveInAnyCase)
{
    load("ALIAS ( Frame DGRAY )\nHIGHLIGHT ( fRAME )\n");
    EXPECT_EQ(InfState.highlight, 2);
}

TEST_F(InterfaceFileTest, StatementsOutsideTheirWindowOrMenuAreFatal)
{
    expect_all_fatal({
        {"LABEL ( 1 2 black |x| )\n", "No active window for label.\n"},
        {"LABELS ( 1 2 black |x| )\n", "No active window for label.\n"},
        {"LINE ( 1 2 3 4 1 black )\n", "No active window for line.\n"},
        {"RECT ( 1 2 3 4 black 1 fill )\n", "No active window for rect.\n"},
        {"BUTTON ( b |t| 0 0 1 1 black black black File 1 1 0 C )\n",
         "No active window for button.\n"},
        {"BUTTONS ( b |t| 0 0 1 1 black black black File 1 1 0 C )\n",
         "No active window for buttons.\n"},
        {"DRAGAREA ( d 0 0 1 1 black File 1 )\n", "No active window for dragarea.\n"},
        {"PLABEL ( i 1 File |Open| )\n", "No active popup for plabel.\n"},
    });
}

TEST_F(InterfaceFileTest, WindowAndMenuLimits)
{
    const std::string win = " 0 0 1 1 black black black 0 0 0 )";
    const std::string pop = " 0 0 black black black black 0 )";
    load(n_statements(99, "WINDOW ( w", win) + n_statements(24, "POPUP ( p", pop));
    EXPECT_EQ(InfState.numwindows, 99);
    EXPECT_EQ(InfState.numpopups, 24);
    EXPECT_STREQ(Win[98].name, "w98");
    EXPECT_STREQ(Popups[23].name, "p23");

    expect_fatal(n_statements(100, "WINDOW ( w", win),
                 "Too many windows declared in interface file\n");
    KVreset_logs();
    expect_fatal(n_statements(25, "POPUP ( p", pop),
                 "Too many popup menus declared in interface file\n");
}

TEST_F(InterfaceFileTest, AliasAndColourListLimits)
{
    const std::string list = "COLORLIST ( black black black black black )\n";
    load(n_statements(50, "ALIAS ( a", " white )") + list + list + list + list + list);
    EXPECT_STREQ(Alias[49], "a49");
    EXPECT_EQ(Alias[50], nullString);
    EXPECT_EQ(KVconvertcolor("A49"), 1);

    expect_fatal(n_statements(51, "ALIAS ( a", " white )"), "Too many aliases.\n");
    KVreset_logs();
    expect_fatal(list + list + list + list + list + list, "Too many colorlists.\n");
}

TEST_F(InterfaceFileTest, LongNamesOnlyWarn)
{
    const std::string l32(32, 'n'), t32(32, 't');
    load("FUNCTION ( DoIntro 0 0 )\n"
         "WINDOW ( " + l32 + " 0 0 1 1 black black black 0 0 0 )\n"
         "POPUP ( p" + l32 + " 0 0 black black black black 0 )\n"
         "BUTTON ( b" + l32 + " |" + t32 + "| 0 0 1 1 black black black File 1 1 0 C )\n"
         "DRAGAREA ( d" + l32 + " 0 0 1 1 black File 1 )\n"
         "BUTTON ( ok |" + std::string(31, 't') + "| 0 0 1 1 black black black File 1 1 0 C )\n");
    EXPECT_EQ(error_log(), Banner + "Name too long: |" + l32 + "|.\n" + "Name too long: |p" + l32 +
                               "|.\n" + "Name too long: |b" + l32 + "|\n" + "Label too long: |" +
                               t32 + "|\n" + "Name too long: |d" + l32 + "|\n");
    EXPECT_STREQ(Win[0].name, l32.c_str());
}

TEST_F(InterfaceFileTest, LongFunctionNameWarns)
{
    static const std::string long_name(40, 'F');
    static const IntrFunction table[] = {{long_name.c_str(), h_file}};
    KVregistercommands(table, 1);
    load("FUNCTION ( " + long_name + " 0 0 )\n");
    EXPECT_EQ(error_log(), Banner + "Function name too long: |" + long_name + "|.\n");
    EXPECT_EQ(handler(InfState.funcs[0].func), h_file);
}

TEST_F(InterfaceFileTest, MissingFileIsFatalInBothPasses)
{
    EXPECT_TRUE(runs_fatal([] { readfilepass1("nowhere.inf"); }));
    EXPECT_EQ(error_log(), Banner + "Cannot open interface file |nowhere.inf|.\n");
    KVreset_logs();
    EXPECT_TRUE(runs_fatal([] { readinterfacefile("nowhere.inf"); }));
    EXPECT_EQ(error_log(), Banner + "Cannot open interface file |nowhere.inf|.\n");
    KVreset_logs();
    std::filesystem::create_directory("dir.inf");
    EXPECT_TRUE(runs_fatal([] { readfilepass1("dir.inf"); }));
    EXPECT_EQ(error_log(), Banner + "Cannot open interface file |dir.inf|.\n");
}

TEST_F(InterfaceFileTest, FatalErrorExitsWith255)
{
    write_file("bad.inf", "WINDOW ( Line 0 0 1 1 black black black 0 0 0 )\n");
    KVset_fatal_hook(nullptr);
    EXPECT_EXIT(readfilepass1("bad.inf"), ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(error_log(), Banner + parse_error(0, "WINDOW ( Line 0 0 1 1 black black black 0 0 0 )"));
}

TEST_F(InterfaceFileTest, ASecondFileReplacesTheFirst)
{
    load("ALIAS ( a white ) ( pink 1 1 1 )\n" + std::string(Window) +
         "BUTTON ( b |t| 0 0 1 1 a a a File 1 1 0 C )\nMSG ( m |t| )\nFIELD ( f 0 0 1 1 pink )\n");
    load("WINDOW ( Other 0 0 1 1 black black black 0 0 0 )\n");
    EXPECT_EQ(InfState.numwindows, 1);
    EXPECT_STREQ(Win[0].name, "Other");
    EXPECT_EQ(Win[0].numbuttons, 0);
    EXPECT_EQ(InfState.nummsgs, 0);
    EXPECT_EQ(InfState.numfields, 0);
    EXPECT_EQ(Alias[0], nullString);
    EXPECT_EQ(Colorlist[8], nullptr);
    EXPECT_EQ(KVconvertcolor("pink"), 255);
}

TEST_F(InterfaceFileTest, SecondPassExtendsTablesTheFirstDidNotCount)
{
    write_file("a.inf", "WINDOW ( A 0 0 1 1 black black black 0 0 0 )\n");
    write_file("b.inf", "WINDOW ( A 0 0 1 1 black black black 0 0 0 )\n"
                        "LABEL ( 1 1 black |x| )\n"
                        "WINDOW ( B 0 0 1 1 black black black 0 0 0 )\n"
                        "BUTTON ( b |t| 0 0 1 1 black black black File 1 1 0 C )\n"
                        "POPUP ( P 0 0 black black black black 0 ) PLABEL ( i 1 File |x| )\n"
                        "MSG ( m |t| ) FIELD ( f 0 0 1 1 black ) FUNCTION ( File 0 0 )\n");
    readfilepass1("a.inf");
    readinterfacefile("b.inf");
    EXPECT_EQ(InfState.numwindows, 2);
    EXPECT_EQ(Win[0].numgraphics, 1);
    EXPECT_EQ(Win[1].numbuttons, 1);
    EXPECT_EQ(InfState.numpopups, 1);
    EXPECT_EQ(Popups[0].numitems, 1);
    EXPECT_EQ(InfState.nummsgs, 1);
    EXPECT_EQ(InfState.numfields, 1);
    EXPECT_EQ(InfState.numfuncs, 1);
}

TEST_F(InterfaceFileTest, WritePaletteFile)
{
    init_default_palette(Colorlist, Interface_Palette);
    writepalettefile(Interface_Palette);
    std::string expected = "63  63  63\n";
    EXPECT_EQ(read_file("palette.txt").substr(0, 11 + 11), " 0   0   0\n" + expected);
    EXPECT_EQ(read_file("palette.txt").size(), 16u * 11);
    EXPECT_NE(read_file("palette.txt").find("63  47  50\n 0   0   0\n"), std::string::npos);

    std::filesystem::remove("palette.txt");
    std::filesystem::create_directory("palette.txt");
    writepalettefile(Interface_Palette);
    EXPECT_EQ(error_log(), Banner + "Error opening palette file for writing.\n");
}
