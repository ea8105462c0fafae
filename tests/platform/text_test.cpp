// Fonts and text: the 12-pixel cell, the baseline, widths that match what is drawn, the
// font selection rules, and control characters turned into blanks in the caller's string.
#include "platform_fixture.h"

#include <cstring>

using tw_test::PlatformTest;

namespace {

class Text : public PlatformTest {
protected:
    // Bounding box of the pixels holding index v: {minx, miny, maxx, maxy}.
    static std::array<int, 4> ink(int v)
    {
        // Starting with minima at the screen size and maxima at -1 makes any matching pixel
        // replace all four. With no match the box stays inverted, so the width check in
        // WidthsMatchWhatIsDrawn gets -1 - 640 + 1 = -640 and fails, although its two edge checks
        // would pass.
        std::array<int, 4> b = {640, 480, -1, -1};
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (KVPget_pixel(x, y) == v) {
                    b[0] = std::min(b[0], x);
                    b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x);
                    b[3] = std::max(b[3], y);
                }
        return b;
    }
    // KVPdraw_string writes into its argument, so a literal has to be copied into a local buffer
    // first. Text beyond 255 characters is cut off.
    static void draw(int x, int y, const char *s)
    {
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s", s);
        KVPdraw_string(x, y, buf);
    }
};

TEST_F(Text, ControlCharactersBecomeBlanksInTheCallersString)
{
    KVsetcolor(5);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the d
    // and the e would become part of the escapes before them.
    char s[] = "a\tb\nc\x01" "d\x7f" "e\xe9";
    KVPdraw_string(10, 20, s);
    EXPECT_STREQ(s, "a b c d e ");
    std::vector<int> with_tab;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++) with_tab.push_back(KVPget_pixel(x, y));
    clear();
    draw(10, 20, "a b c d e ");
    std::vector<int> with_blank;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++) with_blank.push_back(KVPget_pixel(x, y));
    EXPECT_TRUE(with_tab == with_blank);
    EXPECT_EQ(KVtextwidth("a\tb"), KVtextwidth("a b")) << "measured as drawn";
}

TEST_F(Text, TextSitsOnItsBaselineInsideA12PixelCell)
{
    for (int font : {SMALL, LARGE}) {
        SCOPED_TRACE(font);
        KVsetfont(font);
        // The ascent counts the rows above the baseline, so text drawn at y = 100 has its cell
        // start at row 100 - ascent.
        int ascent = KVtextheight("");
        EXPECT_GE(ascent, 9);
        EXPECT_LE(ascent, 11);

        clear();
        KVsetcolor(1);
        draw(50, 100, "H");
        auto b = ink(1);
        EXPECT_EQ(b[3], 99) << "the capital stands on the row above the baseline";
        EXPECT_GE(b[1], 100 - ascent);
        EXPECT_GE(b[0], 50);
        EXPECT_LE(b[0], 52);

        // Ascenders, descenders and brackets stay within the cell of 12 rows.
        clear();
        draw(50, 100, "Hgjpqy|([{}])_");
        b = ink(1);
        EXPECT_GE(b[1], 100 - ascent);
        // With an ascent of 10 the cell covers rows 90 to 101 and the bound is 103, which leaves
        // one row of slack below.
        EXPECT_LT(b[3], 100 - ascent + 12 + 1);
        EXPECT_GT(b[3], 99) << "descenders go below the baseline";
    }
}

TEST_F(Text, WidthsMatchWhatIsDrawn)
{
    for (int font : {SMALL, LARGE}) {
        for (const char *s : {"Help", "Rank", "1,234.56", "Value of the statistic", "W", "j"}) {
            SCOPED_TRACE(s);
            KVsetfont(font);
            clear();
            KVsetcolor(1);
            draw(100, 50, s);
            auto b = ink(1);
            int w = KVtextwidth(s);
            // Ink may start one pixel left of the pen and reach column 100 + w. For a width of 30
            // that allows columns 99 to 130, with a span of at least 26.
            EXPECT_GE(b[0], 99);
            EXPECT_LE(b[2], 100 + w);
            EXPECT_GE(b[2] - b[0] + 1, w - 4) << "the ink spans about the measured width";
        }
    }
    KVsetfont(SMALL);
    int small = KVtextwidth("Tarnwick states and counties");
    KVsetfont(LARGE);
    EXPECT_GT(KVtextwidth("Tarnwick states and counties"), small) << "the large font is bold";
    EXPECT_EQ(KVtextwidth(""), 0);
}

TEST_F(Text, UnknownFontSizeKeepsTheSelectedFont)
{
    KVsetfont(SMALL);
    int small_width = KVtextwidth("Statistics");
    KVsetfont(LARGE);
    int large_ascent = KVtextheight("");
    // Small must be selected last, so that the width checked below can tell a kept font from a
    // fall back to large.
    KVsetfont(SMALL);
    KVsetfont(12);
    // The requested size is still what KVPgetfont reports, while widths stay those of the small
    // font and the height is that of the large one.
    EXPECT_EQ(KVPgetfont(), 12);
    EXPECT_EQ(KVtextwidth("Statistics"), small_width);
    EXPECT_EQ(KVtextheight("Statistics"), large_ascent);
}

TEST_F(Text, TextIsDrawnInTheCurrentColourOnATransparentBackground)
{
    clear(2);
    KVsetcolor(5);
    draw(10, 30, "Transparent background");
    int fives = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            int v = KVPget_pixel(x, y);
            // ASSERT leaves the test at the first stray pixel instead of reporting up to 307,200
            // of them.
            ASSERT_TRUE(v == 2 || v == 5);
            fives += v == 5;
        }
    // A blank screen would pass the loop above, so some ink is required too.
    EXPECT_GT(fives, 50);
    char empty[] = "";
    // No result is checked for the empty and null strings; the calls only have to return.
    KVPdraw_string(10, 30, empty);
    KVPdraw_string(10, 30, nullptr);
}

}  // namespace
