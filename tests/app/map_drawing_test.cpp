// Map drawing on small hand-made pictures: borders, highlight colours, the special values,
// county anchors, the black line, and the magnifier box.
#include "test_support.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/views/map_drawing.h"
#include "toolkit/command_table.h"
#include "toolkit/log.h"
#include "toolkit/picture_file.h"
#include "toolkit/picture_writer.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tw_test;

namespace {

// Colour indexes of the interface below: black, white, mapbrdrcolor (replaces dgray), lgray
// (the fields), peach, the five classes, notypecol, badpixcol, HighlightBdr.
const char *const MapInterface = R"(
(mapcol0 63 0 0)
(mapcol1 0 63 0)
(mapcol2 0 0 63)
(mapcol3 63 63 0)
(mapcol4 0 63 63)
(notypecol 40 40 40)
(badpixcol 63 0 63)
(HighlightBdr 63 32 0)
(mapbrdrcolor 20 20 20)
WINDOW(root 0 0 640 480 black lgray black 0 0 0)
WINDOW(Map 20 30 600 300 black lgray black 1 0 0)
FIELD(StMap 5 6 6 7 lgray)
FIELD(CntyMap 100 6 48 32 lgray)
)";

// One letter per colour index, so that drawn rows read as text.
char letter(int c)
{
    static const char letters[] = "KWB?F??pabcdenxH";
    return c >= 0 && c < 16 ? letters[c] : '?';
}

constexpr int WinX = 20, WinY = 30;

class MapDrawingTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        KVreset_toolkit();
        KVregistercommands(nullptr, 0);
        reset_data_model();
        Config = ConfigState{};
        reset_map_drawing();
        write_file("map.inf", MapInterface);
        KVinterfaceinit("map test", "map.inf", NOBSTORE, "w", 16, 0, nullptr);
        HighlightBorderColor = static_cast<unsigned char>(KVconvertcolor("HighlightBdr"));
        BorderColor = static_cast<unsigned char>(KVconvertcolor("mapbrdrcolor"));
        ASSERT_EQ(BorderColor, 2);
        ASSERT_EQ(HighlightBorderColor, 15);
        KVsetcurrentnamedwindow("Map");
    }
    void TearDown() override
    {
        KVreset_toolkit();
        reset_data_model();
        Config = ConfigState{};
        reset_map_drawing();
        TempDirTest::TearDown();
    }

    // Counties by FIPS code (index = position); colours 255 (none) until set.
    void counties(const std::vector<int> &fips)
    {
        NumCounties = static_cast<int>(fips.size());
        County.assign(fips.size(), Countyrec{});
        for (size_t i = 0; i < fips.size(); i++) County[i].fips = static_cast<uint16_t>(fips[i]);
        CCDBColor.assign(std::max<size_t>(fips.size(), 57), 255);
    }

    // A picture of rows of values, padded with background rows to at least min_rows rows.
    void picture(const std::vector<std::vector<int>> &rows, size_t min_rows = 0)
    {
        const size_t cols = rows[0].size();
        std::vector<uint16_t> px;
        for (const auto &r : rows)
            for (int v : r) px.push_back(static_cast<uint16_t>(v));
        px.resize(std::max(rows.size(), min_rows) * cols, 0);
        ASSERT_EQ(KVwritepicture("map.pic", static_cast<int>(px.size() / cols), static_cast<int>(cols), px.data(), 0), 1);
        KVforgetpictureimages();  // a new picture under the same name: as in a new run
    }

    // Paints the field and a few rows below it peach, so that untouched pixels show.
    void clear(const char *field)
    {
        int x, y, wd, ht;
        KVgetfieldrect(field, &x, &y, &wd, &ht, nullptr);
        KVsetcolor(7);
        KVwfillrect(x, y, wd + 8, ht + 4);
    }

    // Row y of the field as letters, wd pixels (the field's width by default).
    std::string row(const char *field, int y, int wd = -1)
    {
        int fx, fy, fwd;
        KVgetfieldrect(field, &fx, &fy, &fwd, nullptr, nullptr);
        if (wd < 0) wd = fwd;
        std::string s;
        for (int x = 0; x < wd; x++) s += letter(KVPget_pixel(WinX + fx + x, WinY + fy + y));
        return s;
    }
    std::vector<std::string> rows_of(const char *field, int n)
    {
        std::vector<std::string> out;
        for (int y = 0; y < n; y++) out.push_back(row(field, y));
        return out;
    }

    void draw_state_map(int div = STATE, int hl_state = 5000)
    {
        clear("StMap");
        draw_map(div, 0, 0, 0, 0, 1, "StMap", 5000, hl_state, CCDBColor.data(), "map.pic");
    }
};

std::string rep(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// Two states (codes 4 and 5): values 1 and 2 are counties of state 4, value 3 of state 5.
const std::vector<std::vector<int>> TwoStates = {
    {0, 0, 0, 0, 0, 0},
    {0, 1, 1, 3, 3, 0},
    {0, 1, 2, 3, 3, 0},
    {0, 2, 2, 3, 3, 0},
    {0, 0, 0, 0, 0, 0},
};

}  // namespace

TEST_F(MapDrawingTest, StateMapHasOnlyStateBordersOnePixelWide)
{
    counties({4001, 4003, 5001});
    picture(TwoStates);
    CCDBColor[4] = 8;  // a
    CCDBColor[5] = 9;  // b
    draw_state_map();
    // Borders on the right-hand and lower side of each boundary, and on both sides against the
    // background; the county boundary inside state 4 is not drawn. A black line below the last
    // row; the field's last row and the rest are untouched.
    EXPECT_EQ(rows_of("StMap", 8), (std::vector<std::string>{"FFFFFF", "FBBBBB", "FBaBbB", "FBaBbB", "FBBBBF",
                                                             "KKKKKK", "pppppp", "pppppp"}));
    EXPECT_EQ(KVgetcolor(), 0) << "the colour is left black";

    // Highlighted state: every border touching it, on either side.
    draw_state_map(STATE, 5);
    EXPECT_EQ(rows_of("StMap", 5), (std::vector<std::string>{"FFFFFF", "FBBHHH", "FBaHbH", "FBaHbH", "FBBHHF"}));
    draw_state_map(STATE, 4);
    EXPECT_EQ(rows_of("StMap", 5), (std::vector<std::string>{"FFFFFF", "FHHHBB", "FHaHbB", "FHaHbB", "FHHBBF"}));

    // Without state borders: no borders at all.
    StateBorder = 0;
    draw_state_map();
    EXPECT_EQ(rows_of("StMap", 6), (std::vector<std::string>{"FFFFFF", "FaabbF", "FaabbF", "FaabbF", "FFFFFF", "KKKKKK"}));
}

TEST_F(MapDrawingTest, ColoursByDivisionType)
{
    counties({4001, 4003, 5001});
    picture(TwoStates);
    CCDBColor[4] = 8;   // state 4: a
    CCDBColor[5] = 9;   // state 5: b
    CCDBColor[1] = 10;  // county 1: c; county 2 has no colour (255)
    // The inner pixels: county 1 at (2, 2), county 2 at (4, 2).
    draw_state_map(STATE);
    EXPECT_EQ(row("StMap", 2), "FBaBbB");
    draw_state_map(CNTY);
    EXPECT_EQ(row("StMap", 2), "FBcBnB");
    draw_state_map(NO_TYPE);
    EXPECT_EQ(row("StMap", 2), "FBnBnB");
    StateBorder = 0;
    draw_state_map(CNTY);
    EXPECT_EQ(row("StMap", 2), "FncnnF");

    EXPECT_TRUE(runs_fatal([&] { draw_state_map(7); }));
    EXPECT_NE(error_log().find("Bad div_type in draw_map\n"), std::string::npos);
    KVreset_logs();
    EXPECT_TRUE(runs_fatal([&] { draw_map(STATE, 0, 0, 0, 0, 1, "StMap", 5000, 5000, CCDBColor.data(), "none.pic"); }));
    EXPECT_NE(error_log().find("Cannot open map file |none.pic|\n"), std::string::npos);
}

TEST_F(MapDrawingTest, LastCountyAndSpecialValues)
{
    // Two counties: value 2 is the last county, 3 a bad pixel; then the fixed colours.
    counties({4001, 5001});
    CCDBColor[5] = 9;
    picture({
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 2, 0, 3, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {3241, 3242, 3243, 3244, 3245, 3246, 3247, 3248, 0, 65535},
    });
    const int wd = 10, ht = 4;
    KVsetfieldrect("StMap", nullptr, nullptr, &wd, &ht, nullptr);
    draw_state_map();
    // The last county gets borders, also from the background beside and below it; the bad
    // pixel gets none.
    EXPECT_EQ(rows_of("StMap", 4), (std::vector<std::string>{"FFFFFFFFFF", "FBBxFFFFFF", "FBFFFFFFFF", "KWabcdexFx"}));
    StateBorder = 0;
    draw_state_map();
    EXPECT_EQ(rows_of("StMap", 4), (std::vector<std::string>{"FFFFFFFFFF", "FbFxFFFFFF", "FFFFFFFFFF", "KWabcdexFx"}));
}

TEST_F(MapDrawingTest, FirstDrawingRecordsCountyAnchors)
{
    counties({4001, 4003, 5001});
    picture(TwoStates);
    County[2].map_x = 77;  // a preset anchor is kept
    County[2].map_y = 66;
    draw_map(STATE, 0, 0, 3, 4, 1, "StMap", 5000, 5000, CCDBColor.data(), "map.pic");
    // The county's first pixel in scan order, in picture columns, plus the field offsets.
    EXPECT_EQ(std::make_pair(County[0].map_x, County[0].map_y), std::make_pair(4, 5));
    EXPECT_EQ(std::make_pair(County[1].map_x, County[1].map_y), std::make_pair(5, 6));
    EXPECT_EQ(std::make_pair(County[2].map_x, County[2].map_y), std::make_pair(77, 66));

    // Only the first drawing of the run records them.
    County[0].map_x = County[0].map_y = 0;
    draw_state_map();
    EXPECT_EQ(std::make_pair(County[0].map_x, County[0].map_y), std::make_pair(0, 0));
}

TEST_F(MapDrawingTest, NoAnchorsWithoutStateBorders)
{
    counties({4001, 4003, 5001});
    picture(TwoStates);
    StateBorder = 0;
    draw_state_map();
    for (const Countyrec &c : County) EXPECT_EQ(std::make_pair(c.map_x, c.map_y), std::make_pair(0, 0));
}

TEST_F(MapDrawingTest, CountyMapAtMagnificationEight)
{
    // Values 1, 2, 4, 5 in state 4, value 3 in state 5 (county indexes 0..4).
    counties({4001, 4003, 5001, 4005, 4007});
    for (int i = 0; i < 5; i++) CCDBColor[i] = static_cast<unsigned char>(8 + i);  // a .. e
    picture({{1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3}, {4, 4, 4, 4, 5, 5}, {4, 4, 4, 4, 5, 5}}, 40);
    clear("CntyMap");
    draw_map(CNTY, 0, 0, 0, 0, 8, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");

    // Across: a county border is one pixel wide (x 16), a state border two (x 32, 33).
    const std::string top = rep('a', 16) + "B" + rep('b', 15) + "BB" + rep('c', 14);
    EXPECT_EQ(row("CntyMap", 0, 48), top) << "no border above the first row, nor left of column 0";
    EXPECT_EQ(row("CntyMap", 15, 48), top);
    // Down: a county border one row high (16), a state border two (16, 17).
    EXPECT_EQ(row("CntyMap", 16, 48), rep('B', 48));
    EXPECT_EQ(row("CntyMap", 17, 48), rep('d', 32) + rep('B', 16));
    const std::string bottom = rep('d', 32) + "B" + rep('e', 15);
    EXPECT_EQ(row("CntyMap", 18, 48), bottom);
    EXPECT_EQ(row("CntyMap", 31, 48), bottom) << "the field's last row";
    EXPECT_EQ(row("CntyMap", 32, 48), rep('K', 48));
    EXPECT_EQ(row("CntyMap", 33, 48), rep('p', 48));

    // A highlighted county: its own borders and those of its neighbours against it.
    draw_map(CNTY, 0, 0, 0, 0, 8, "CntyMap", 1, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0, 48), rep('a', 16) + "H" + rep('b', 15) + "HH" + rep('c', 14));
    EXPECT_EQ(row("CntyMap", 16, 48), rep('B', 16) + rep('H', 16) + rep('B', 16));
    EXPECT_EQ(row("CntyMap", 17, 48), rep('d', 32) + rep('B', 16));
    // A highlighted county on a state border: both rows of that border are highlighted.
    draw_map(CNTY, 0, 0, 0, 0, 8, "CntyMap", 2, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 16, 48), rep('B', 32) + rep('H', 16));
    EXPECT_EQ(row("CntyMap", 17, 48), rep('d', 32) + "B" + rep('H', 15));

    // Starting further right, the first column takes its left neighbour from the undrawn
    // picture column before it; starting lower, the first row has no border from above.
    draw_map(CNTY, 2, 2, 0, 0, 8, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0, 32), rep('d', 16) + "B" + rep('e', 15));
    draw_map(CNTY, 2, 0, 0, 0, 8, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0, 32), "B" + rep('b', 15) + "BB" + rep('c', 14));
}

TEST_F(MapDrawingTest, MapsAreDrawnFromThePictureReadAtFirstUse)
{
    counties({4001, 4003, 5001, 4005, 4007});
    for (int i = 0; i < 5; i++) CCDBColor[i] = static_cast<unsigned char>(8 + i);
    picture({{1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3}, {4, 4, 4, 4, 5, 5}, {0, 4, 4, 4, 5, 0}}, 40);
    struct Case {
        const char *field;
        int offx, offy, magnif, hl_cnty;
    };
    const Case cases[] = {{"CntyMap", 0, 0, 8, 5000}, {"CntyMap", 1, 1, 3, 2}, {"CntyMap", 0, 0, 4, 4},
                          {"StMap", 0, 0, 1, 5000}};
    // The first drawing (which records anchors) and every later one give the same pixels,
    // and a later one reads no file: the picture may be gone.
    for (const Case &c : cases) {
        reset_map_drawing();
        clear(c.field);
        draw_map(CNTY, c.offx, c.offy, 0, 0, c.magnif, c.field, c.hl_cnty, 5000, CCDBColor.data(), "map.pic");
        const std::vector<std::string> first = rows_of(c.field, 33);
        ASSERT_EQ(std::rename("map.pic", "gone.pic"), 0);
        clear(c.field);
        draw_map(CNTY, c.offx, c.offy, 0, 0, c.magnif, c.field, c.hl_cnty, 5000, CCDBColor.data(), "map.pic");
        EXPECT_EQ(rows_of(c.field, 33), first) << c.field << " at " << c.magnif;
        ASSERT_EQ(std::rename("gone.pic", "map.pic"), 0);
    }
}

TEST_F(MapDrawingTest, ARedrawInOtherColoursMatchesAFreshDrawing)
{
    picture({{1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3}, {4, 4, 4, 4, 5, 5}, {0, 4, 4, 4, 5, 0}}, 40);
    auto draw = [&](const char *field, int magnif) {
        clear(field);
        draw_map(CNTY, 0, 0, 0, 0, magnif, field, 2, 5000, CCDBColor.data(), "map.pic");
        return rows_of(field, 34);
    };
    // What a drawing shows after another with other colours, border colours and counties'
    // states, against the same inputs drawn first in the run.
    struct Change {
        const char *name;
        std::vector<int> fips;
        unsigned char border, highlight;
    };
    const Change changes[] = {
        {"classes", {4001, 4003, 5001, 4005, 4007}, 2, 15},
        {"border colours", {4001, 4003, 5001, 4005, 4007}, 15, 2},
        {"a county in another state", {4001, 5003, 5001, 4005, 4007}, 2, 15},
    };
    for (const char *field : {"CntyMap", "StMap"}) {
        for (const Change &c : changes) {
            counties({4001, 4003, 5001, 4005, 4007});
            for (int i = 0; i < 5; i++) CCDBColor[i] = static_cast<unsigned char>(8 + i);
            draw(field, 3);
            counties(c.fips);
            for (int i = 0; i < 5; i++) CCDBColor[i] = static_cast<unsigned char>(12 - i);
            BorderColor = c.border;
            HighlightBorderColor = c.highlight;
            const std::vector<std::string> again = draw(field, 3);
            reset_map_drawing();
            EXPECT_EQ(again, draw(field, 3)) << field << ", " << c.name;
        }
    }
}

TEST_F(MapDrawingTest, PictureSmallerThanTheFieldLeavesTheFieldColour)
{
    counties({4001});
    CCDBColor[0] = 8;
    picture({{1, 1}}, 40);
    draw_map(CNTY, 0, 0, 0, 0, 8, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0), rep('a', 16) + rep('F', 32));
    // Offsets past the picture's end: background only, nothing read out of bounds.
    draw_map(CNTY, 5, 45, 0, 0, 8, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0), rep('F', 48));
    EXPECT_EQ(row("CntyMap", 31), rep('F', 48));
    EXPECT_EQ(row("CntyMap", 32), rep('K', 48));

    // A picture wider than any fixed row buffer would hold.
    std::vector<std::vector<int>> wide(40, std::vector<int>(1500, 0));
    wide[0][1498] = wide[0][1499] = 1;
    picture(wide);
    draw_map(CNTY, 1490, 0, 0, 0, 1, "CntyMap", 5000, 5000, CCDBColor.data(), "map.pic");
    EXPECT_EQ(row("CntyMap", 0), rep('F', 8) + "Ba" + rep('F', 38));
}

TEST_F(MapDrawingTest, DragBoxPlacementAtTheCorners)
{
    const struct {
        int cx, cy, magn;
        float scale;
        int mwd, mht;
        int x, y, wd, ht;
    } cases[] = {
        {0, 0, 8, 3.52f, 320, 250, 1, 0, 11, 9},         // top-left: x stops at 1, y at 0
        {299, 177, 8, 3.52f, 320, 250, 288, 168, 11, 9},  // bottom-right: one pixel inside
        {150, 89, 8, 3.52f, 320, 250, 145, 85, 11, 9},
        {10, 10, 1, 2.0f, 5, 7, 9, 8, 3, 4},              // halves round away from zero
    };
    for (const auto &c : cases) {
        int x, y, wd, ht;
        compute_map_dragbox(c.cx, c.cy, c.magn, c.scale, 300, 178, c.mwd, c.mht, &x, &y, &wd, &ht);
        EXPECT_EQ((std::vector<int>{x, y, wd, ht}), (std::vector<int>{c.x, c.y, c.wd, c.ht})) << c.cx << "," << c.cy;
    }
}

TEST_F(MapDrawingTest, DragBoxDrawnTwiceLeavesTheMapUnchanged)
{
    counties({4001, 4003, 5001});
    CCDBColor[4] = 8;
    CCDBColor[5] = 9;
    std::vector<std::vector<int>> big(40, std::vector<int>(40, 0));
    for (int y = 2; y < 38; y++)
        for (int x = 2; x < 38; x++) big[y][x] = x < 15 ? 1 : x < 25 ? 2 : 3;
    picture(big);
    const int size[] = {40, 40};
    KVsetfieldrect("StMap", nullptr, nullptr, &size[0], &size[1], nullptr);
    draw_state_map();
    auto screen = [] {
        std::vector<int> px;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) px.push_back(KVPget_pixel(x, y));
        return px;
    };
    const std::vector<int> before = screen();
    CntyMapX = 10, CntyMapY = 12, CntyMapWd = 11, CntyMapHt = 9;
    for (int width : {1, 3}) {
        XorLineWidth = width;
        KVsetlinesize(1);
        draw_map_dragbox(5, 6);
        // The outline lies one pixel outside the box: its top-left corner at the field's
        // origin + (CntyMapX - 1, CntyMapY - 1).
        EXPECT_NE(KVPget_pixel(WinX + 5 + 9, WinY + 6 + 11), before[(WinY + 6 + 11) * 640 + WinX + 5 + 9]);
        EXPECT_EQ(KVPget_pixel(WinX + 5 + 15, WinY + 6 + 16), before[(WinY + 6 + 16) * 640 + WinX + 5 + 15]);
        EXPECT_EQ(KVPgetlinesize(), 1) << "the line width is given back";
        draw_map_dragbox(5, 6);
        EXPECT_TRUE(screen() == before) << width;
    }
}
