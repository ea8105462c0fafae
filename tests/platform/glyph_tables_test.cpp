// The glyph tables against SDL2_ttf itself: every drawable byte, every pair of them (the
// pairs the fonts kern included) and real lines, in both fonts, land on the same pixels and
// measure the same widths as the line SDL2_ttf renders with the program's settings.
#include "platform_fixture.h"
#include "ttf_text.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

using tw_test::PlatformTest;

namespace {

class GlyphTables : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        std::string error;
        ASSERT_TRUE(ttf_text::open_fonts(TW_REGULAR_FONT_FILE, TW_BOLD_FONT_FILE, &fonts, &error)) << error;
    }
    void TearDown() override
    {
        ttf_text::close_fonts(&fonts);
        TTF_Quit();
        PlatformTest::TearDown();
    }

    // What the program hands SDL2_ttf: control characters and Latin-1 as blanks.
    static std::string as_drawn(std::string s)
    {
        for (char &c : s)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
        return s;
    }

    // Draws s both ways at (x, y) and compares; a difference is shown as both pictures.
    // The framebuffer is left clear.
    bool same_pixels(TTF_Font *ttf, int x, int y, const std::string &s)
    {
        std::set<std::pair<int, int>> want;
        ttf_text::draw(ttf, x, y, as_drawn(s), [&](int px, int py) { want.insert({px, py}); });

        std::vector<char> buf(s.begin(), s.end());
        buf.push_back(0);
        KVsetcolor(1);
        KVPdraw_string(x, y, buf.data());
        int x0 = x - 20, x1 = x + KVtextwidth(s.c_str()) + 20, y0 = y - 20, y1 = y + 10;
        std::set<std::pair<int, int>> got;
        for (int py = y0; py < y1; py++)
            for (int px = x0; px < x1; px++)
                if (KVPget_pixel(px, py)) got.insert({px, py});
        bool same = got == want;
        if (!same) {
            std::string w, g;
            for (int py = y0; py < y1; py++, w += '\n', g += '\n')
                for (int px = x0; px < x1; px++) {
                    w += want.count({px, py}) ? '#' : '.';
                    g += got.count({px, py}) ? '#' : '.';
                }
            ADD_FAILURE() << "|" << s << "| in SDL2_ttf:\n" << w << "from the tables:\n" << g;
        }
        clear();
        return same;
    }

    ttf_text::Fonts fonts;
};

TEST_F(GlyphTables, EveryByteAndEveryPairDrawsAsSdlTtfDrawsIt)
{
    for (int font : {SMALL, LARGE}) {
        SCOPED_TRACE(font == SMALL ? "small" : "large");
        KVsetfont(font);
        TTF_Font *ttf = font == SMALL ? fonts.regular : fonts.bold;
        EXPECT_EQ(KVtextheight(""), TTF_FontAscent(ttf));
        int failures = 0;
        for (int a = 32; a <= 126 && failures < 5; a++) {
            std::string one(1, static_cast<char>(a));
            failures += !same_pixels(ttf, 30, 40, one);
            EXPECT_EQ(KVtextwidth(one.c_str()), ttf_text::width(ttf, one)) << "|" << one << "|";
            for (int b = 32; b <= 126 && failures < 5; b++) {
                std::string two = one + static_cast<char>(b);
                failures += !same_pixels(ttf, 30, 40, two);
                if (KVtextwidth(two.c_str()) != ttf_text::width(ttf, two)) {
                    ADD_FAILURE() << "width of |" << two << "|";
                    failures++;
                }
            }
        }
    }
}

TEST_F(GlyphTables, LinesDrawAndMeasureAsSdlTtfDrawsThem)
{
    std::string all, reversed;
    for (int c = 32; c <= 126; c++) all += static_cast<char>(c);
    reversed.assign(all.rbegin(), all.rend());
    // Kerned pairs one after another add up their fractions of a pixel; a blank before a
    // glyph that reaches left of its pen; control characters and Latin-1 become blanks.
    const std::vector<std::string> lines = {
        all.substr(0, 60), all.substr(60), reversed.substr(0, 50), reversed.substr(50),
        "Dona Ana County, New Mexico", "Do\xf1" "a Ana", "Unemployment rate, 2009 (percent)",
        "AVAVAVAVAVAVAVAVAVAVAVAVAV", "LT. Ty Yo Wa 'A' \"AT\" F. P. V, Y.",
        "1,234,567.89 -0.05 100%", " j jt ji", "j", "Map one statistic...", "a\tb\nc\x01" "d\x7f",
    };
    for (int font : {SMALL, LARGE}) {
        KVsetfont(font);
        TTF_Font *ttf = font == SMALL ? fonts.regular : fonts.bold;
        for (const std::string &s : lines) {
            same_pixels(ttf, 12, 60, s);
            EXPECT_EQ(KVtextwidth(s.c_str()), ttf_text::width(ttf, as_drawn(s))) << "|" << s << "|";
        }
    }
}

}  // namespace
