#include "test_support.h"

#include "external_readers.h"
#include "screen_fixture.h"
#include "toolkit/image_encoders.h"
#include "toolkit/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tw_test;
using tw_readers::have;
using tw_readers::run;

namespace {

using Bytes = std::vector<unsigned char>;

struct Screen {
    std::vector<unsigned char> px;
    std::vector<int> asked;  // rows in the order they were asked for
};

void screen_rows(int y, unsigned char *row, void *ctx)
{
    auto *s = static_cast<Screen *>(ctx);
    s->asked.push_back(y);
    std::memcpy(row, &s->px[static_cast<size_t>(y) * tw_fixture::kWd], tw_fixture::kWd);
}

// Blocks of 16 x 16 pixels, each of one palette index, so a renderer's output can be sampled
// at block centres without caring about the exact placement of edges.
std::vector<unsigned char> blocks()
{
    std::vector<unsigned char> px(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) px[y * 640 + x] = static_cast<unsigned char>((x / 16 + 3 * (y / 16)) % 16);
    return px;
}

class ImageEncodersTest : public TempDirTest {
protected:
    std::string write(bool bmp, int use_color, Screen *s, const std::vector<unsigned char> &pal, int *result)
    {
        FILE *f = std::fopen("t.out", "wb");
        *result = bmp ? write_bmp16(f, pal.data(), screen_rows, s) : write_eps(f, use_color, pal.data(), screen_rows, s);
        std::fclose(f);
        return read_file("t.out");
    }
    // The file written into a memory stream that takes only limit bytes.
    int write_limited(bool bmp, int use_color, size_t limit)
    {
        Screen s{blocks(), {}};
        const auto pal = tw_fixture::palette6();
        std::vector<char> mem(limit + 1);
        FILE *f = fmemopen(mem.data(), limit, "w");
        setvbuf(f, nullptr, _IONBF, 0);
        const int r = bmp ? write_bmp16(f, pal.data(), screen_rows, &s) : write_eps(f, use_color, pal.data(), screen_rows, &s);
        std::fclose(f);
        return r;
    }
};

void le(Bytes &b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// t.out rendered by Ghostscript, as RGB triples.
Bytes render(int *width)
{
    int rc = -1;
    const std::string page = tw_readers::render_letter_page("t.out", width, &rc);
    EXPECT_EQ(rc, 0);
    return Bytes(page.begin(), page.end());
}

// Screen pixel (x, y) lands on the landscape page at column 66 + y, row 715 - x.
Bytes rendered_at(const Bytes &page, int width, int x, int y)
{
    const size_t at = 3 * (static_cast<size_t>(715 - x) * width + 66 + y);
    return Bytes(page.begin() + at, page.begin() + at + 3);
}

}  // namespace

TEST(ByteReversal, ReversesWordsAndDwords)
{
    EXPECT_EQ(reverse_bytes_dword(0x11223344u), 0x44332211u);
    EXPECT_EQ(reverse_bytes_word(0x1122), 0x2211);
}

TEST_F(ImageEncodersTest, BmpIsExactAndDecodesToTheScreen)
{
    Screen s{tw_fixture::screen(), {}};
    const auto pal = tw_fixture::palette6();
    int result = 0;
    const std::string f = write(true, 0, &s, pal, &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(f.size(), 153718u);

    Bytes head = {'B', 'M'};
    le(head, 153718, 4);
    le(head, 0, 4);
    le(head, 118, 4);
    for (uint32_t v : {40u, 640u, 480u}) le(head, v, 4);
    le(head, 1, 2);
    le(head, 4, 2);
    for (uint32_t v : {0u, 153600u, 0u, 0u, 16u, 16u}) le(head, v, 4);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 54), head);
    // Palette entry 2 is (63, 0, 32): blue, green, red, 0 with each component 4 x the value.
    EXPECT_EQ(Bytes(f.begin() + 54 + 8, f.begin() + 54 + 12), (Bytes{128, 0, 252, 0}));
    EXPECT_EQ(Bytes(f.begin() + 54 + 4, f.begin() + 54 + 8), (Bytes{252, 252, 252, 0}));

    // Rows bottom first, two pixels a byte, the left one high.
    std::vector<int> order;
    for (int y = 479; y >= 0; y--) order.push_back(y);
    EXPECT_EQ(s.asked, order);
    EXPECT_EQ(static_cast<unsigned char>(f[118]), (s.px[479 * 640] << 4) | s.px[479 * 640 + 1]);
    EXPECT_EQ(static_cast<unsigned char>(f[118 + 479 * 320 + 5]), (s.px[10] << 4) | s.px[11]);

    EXPECT_NE(error_log().find("Struct Sizes:\n bmfh = 14, bmih = 40, acolors = 64\nDWORD = 4, KVWORD = 2, KVBYTE = 1\n"),
              std::string::npos);

    if (!have("convert")) GTEST_SKIP() << "ImageMagick not installed";
    int rc = -1;
    const std::string rgb = run("convert bmp:t.out -depth 8 rgb:-", &rc);
    ASSERT_EQ(rc, 0);
    Bytes want;
    for (unsigned char v : s.px)
        for (int k = 0; k < 3; k++) want.push_back(static_cast<unsigned char>(4 * pal[3 * v + k]));
    EXPECT_TRUE(Bytes(rgb.begin(), rgb.end()) == want);
}

TEST_F(ImageEncodersTest, FailedWritesAreLoggedByPart)
{
    const struct {
        bool bmp;
        int color;
        size_t limit;
        const char *msg;
    } cases[] = {
        {true, 0, 7, "Error writing Bit Map File Header to file.\n"},
        {true, 0, 30, "Error writing Bit Map Info Header to file.\n"},
        {true, 0, 100, "Error writing Bit Map palette structure to file.\n"},
        {true, 0, 5000, "Error writing Bit Map pixels to file.\n"},
        {false, 1, 100, "Error writing preamble to color PostScript file.\n"},
        {false, 0, 100, "Error writing preamble to greyscale PostScript file.\n"},
    };
    for (const auto &tc : cases) {
        KVreset_logs();
        EXPECT_EQ(write_limited(tc.bmp, tc.color, tc.limit), 0) << tc.msg;
        EXPECT_NE(error_log().find(tc.msg), std::string::npos) << tc.msg;
    }
    {
        // A PNG that does not fit is a failure, not a short file reported as saved.
        KVreset_logs();
        Screen png{blocks(), {}};
        const auto pal = tw_fixture::palette6();
        std::vector<char> mem(1001);
        FILE *f = fmemopen(mem.data(), 1000, "w");
        setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_EQ(write_png16(f, pal.data(), screen_rows, &png), 0);
        std::fclose(f);
        EXPECT_NE(error_log().find("Error writing PNG file.\n"), std::string::npos);
    }

    // The PostScript body: find the preamble's length, then cut inside a line of pixels, at
    // its newline and inside the trailer.
    Screen s{blocks(), {}};
    int result = 0;
    const std::string full = write(false, 0, &s, tw_fixture::palette6(), &result);
    const size_t pre = full.find("image\n\n") + 7;
    const struct {
        size_t limit;
        const char *msg;
    } ps[] = {
        {pre + 10, "Error writing pixel RGB values to PostScript file.\n"},
        {pre + 66, "Error writing newline character to PostScript file.\n"},
        {full.size() - 5, "Error writing postamble to PostScript file.\n"},
    };
    for (const auto &tc : ps) {
        KVreset_logs();
        EXPECT_EQ(write_limited(false, 0, tc.limit), 0) << tc.msg;
        EXPECT_NE(error_log().find(tc.msg), std::string::npos) << tc.msg;
    }
}

TEST_F(ImageEncodersTest, PostScriptLayout)
{
    auto pal = tw_fixture::palette6();
    pal[3 * 1] = pal[3 * 1 + 1] = pal[3 * 1 + 2] = 63;  // entry 1 white: grey f9
    Screen s{blocks(), {}};
    s.px[0] = 2;  // (63, 0, 32): fc0080
    s.px[1] = 1;
    for (int color : {1, 0}) {
        SCOPED_TRACE(color);
        s.asked.clear();
        int result = 0;
        const std::string f = write(false, color, &s, pal, &result);
        ASSERT_EQ(result, 1);
        const auto lines = lines_of(f);
        const std::vector<std::string> head = {"%!PS-Adobe-2.0 EPSF-2.0",
                                               "%%Creator: Kelvan Interface Library -- Project Kelvan",
                                               "%%BoundingBox: 66 76 546 716",
                                               "%%Pages: 1",
                                               "%%DocumentFonts:",
                                               "%%EndComments",
                                               "%%EndProlog",
                                               "",
                                               "%%Page: 1 1",
                                               ""};
        ASSERT_GT(lines.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
        EXPECT_NE(f.find(color ? "\n/pix 1920 string def\n" : "\n/pix 640 string def\n"), std::string::npos);
        EXPECT_EQ(f.find("/colorimage where") != std::string::npos, color == 1);
        EXPECT_NE(f.find(color ? "\nfalse 3 colorimage\n" : "\nimage\n"), std::string::npos);
        for (const char *setup : {"\n/origstate save def\n", "\n20 dict begin\n", "\n90 rotate 0 -612 translate\n",
                                  "\n76 66 translate\n", "\n640.00800 480.02400 scale\n"})
            EXPECT_NE(f.find(setup), std::string::npos) << setup;

        const std::string trailer =
            "showpage\n\n% stop using temporary dictionary\nend\n\n% restore original state\norigstate restore\n\n%%Trailer\n";
        ASSERT_GT(f.size(), trailer.size());
        EXPECT_EQ(f.substr(f.size() - trailer.size()), trailer);

        // The data: per row 58 lines of 66 hex digits and one of 12 (colour), or 19 of 66 and
        // one of 26 (grey).
        const size_t data = std::find(lines.begin(), lines.end(), color ? "false 3 colorimage" : "image") - lines.begin() + 2;
        const size_t full = color ? 58 : 19, last = color ? 12 : 26;
        ASSERT_LT(data + 480 * (full + 1), lines.size());
        for (size_t row = 0; row < 480; row++)
            for (size_t i = 0; i <= full; i++)
                ASSERT_EQ(lines[data + row * (full + 1) + i].size(), i < full ? 66u : last) << row << " " << i;
        EXPECT_EQ(lines[data + 480 * (full + 1)], "showpage");
        EXPECT_EQ(lines[data].substr(0, color ? 12 : 4), color ? "fc0080fcfcfc" : "65f9");
        EXPECT_EQ(s.asked.front(), 0);
        EXPECT_EQ(s.asked.back(), 479);
    }
}

TEST_F(ImageEncodersTest, GhostscriptRendersColourGreyAndTheFallback)
{
    if (!have("gs")) GTEST_SKIP() << "Ghostscript not installed";
    const auto pal = tw_fixture::palette6();
    Screen s{blocks(), {}};
    int result = 0;
    auto comp = [&](int idx, int k) { return 4 * pal[3 * idx + k]; };

    // Colour: each block centre has its palette colour.
    write(false, 1, &s, pal, &result);
    int width = 0;
    Bytes page = render(&width);
    ASSERT_EQ(width, 612);
    for (int by = 0; by < 30; by += 3)
        for (int bx = 0; bx < 40; bx += 3) {
            const int idx = s.px[(by * 16 + 8) * 640 + bx * 16 + 8];
            ASSERT_EQ(rendered_at(page, width, bx * 16 + 8, by * 16 + 8),
                      (Bytes{static_cast<unsigned char>(comp(idx, 0)), static_cast<unsigned char>(comp(idx, 1)),
                             static_cast<unsigned char>(comp(idx, 2))}))
                << bx << "," << by;
        }

    // Grey: the whole part of 0.31 R + 0.5 G + 0.18 B.
    write(false, 0, &s, pal, &result);
    page = render(&width);
    for (int idx = 0; idx < 16; idx++) {
        const int x = idx * 16 + 8, y = 8;  // block row 0 holds indexes 0..15 in order
        const unsigned char g = static_cast<unsigned char>((31 * comp(idx, 0) + 50 * comp(idx, 1) + 18 * comp(idx, 2)) / 100);
        ASSERT_EQ(rendered_at(page, width, x, y), (Bytes{g, g, g})) << idx;
    }

    // A printer without colorimage: the file's own definition prints the colour data in grey,
    // I = (20 R + 32 G + 12 B) idiv 64.
    std::string ps = write(false, 1, &s, pal, &result);
    ps.replace(ps.find("/colorimage where"), 17, "/tw_nocolorop where");
    write_file("t.out", ps);
    page = render(&width);
    for (int idx = 0; idx < 16; idx++) {
        const unsigned char g = static_cast<unsigned char>((20 * comp(idx, 0) + 32 * comp(idx, 1) + 12 * comp(idx, 2)) / 64);
        ASSERT_EQ(rendered_at(page, width, idx * 16 + 8, 8), (Bytes{g, g, g})) << idx;
    }
}
