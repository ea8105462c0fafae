// Pixels of the drawing primitives: extents, end points, pen width, clipping, XOR mode,
// ellipses, the winding rule and row copies.
#include "platform_fixture.h"

#include <climits>
#include <set>
#include <utility>
#include <vector>

using tw_test::PlatformTest;

namespace {

// Draws on the 640 x 480 surface and checks the pixels that result: small figures as a text
// picture through region(), larger ones through count() and pixels_of(). Most tests draw in index
// 1 on a background of 0. clear() between figures keeps the colour and pen width but resets the
// clip to the whole surface. As it paints with a filled rectangle, the tests call it before they
// turn XOR mode on.
class Primitives : public PlatformTest {};

using PixelSet = std::set<std::pair<int, int>>;

// An ordered set, so two figures compare equal when they cover the same pixels, whatever the order
// they were drawn in. It reads the whole surface on each call.
PixelSet pixels_of(int v)
{
    PixelSet s;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (KVPget_pixel(x, y) == v) s.insert({x, y});
    return s;
}

TEST_F(Primitives, RectanglesCoverLeftToLeftPlusWidthMinusOne)
{
    KVsetcolor(1);
    KVPfill_rect(1, 1, 4, 3);
    EXPECT_EQ(region(0, 0, 6, 5),
              "......\n"
              ".1111.\n"
              ".1111.\n"
              ".1111.\n"
              "......\n");
    clear();
    // Width 5 and height 4 from 1, 1 cover columns 1 to 5 and rows 1 to 4, the same extent a
    // filled rectangle would have.
    KVPframe_rect(1, 1, 5, 4);
    EXPECT_EQ(region(0, 0, 7, 6),
              ".......\n"
              ".11111.\n"
              ".1...1.\n"
              ".1...1.\n"
              ".11111.\n"
              ".......\n");
    clear();
    KVPfill_rect(3, 3, 0, 5);
    KVPframe_rect(3, 3, 5, -1);
    EXPECT_EQ(count(1), 0) << "empty rectangles draw nothing";
}

TEST_F(Primitives, WidthThreeIsACentredPen)
{
    KVsetcolor(1);
    KVsetlinesize(3);
    // The box covers 2 to 7 by 2 to 6. The pen adds a pixel outside and one inside, so the figure
    // spans 1 to 8 by 1 to 7 and leaves a hole of two pixels.
    KVPframe_rect(2, 2, 6, 5);
    EXPECT_EQ(region(0, 0, 10, 9),
              "..........\n"
              ".11111111.\n"
              ".11111111.\n"
              ".11111111.\n"
              ".111..111.\n"
              ".11111111.\n"
              ".11111111.\n"
              ".11111111.\n"
              "..........\n");
    clear();
    // A filled rectangle draws its outline with the pen too: one pixel more each side.
    KVPfill_rect(2, 2, 3, 2);
    EXPECT_EQ(region(0, 0, 7, 6),
              ".......\n"
              ".11111.\n"
              ".11111.\n"
              ".11111.\n"
              ".11111.\n"
              ".......\n");
    clear();
    // The end point is left out, so the pen stands at x 2, 3 and 4 and covers columns 1 to 5.
    KVPline(2, 2, 5, 2);
    EXPECT_EQ(region(0, 0, 7, 5),
              ".......\n"
              ".11111.\n"
              ".11111.\n"
              ".11111.\n"
              ".......\n");
}

TEST_F(Primitives, LineSizeAcceptsOnlyOneAndThree)
{
    EXPECT_EQ(KVPgetlinesize(), 1);
    // A width that is not accepted leaves the current one in force: 1 here and 3 below.
    KVsetlinesize(2);
    EXPECT_EQ(KVPgetlinesize(), 1);
    KVsetlinesize(3);
    KVsetlinesize(2);
    KVsetlinesize(0);
    EXPECT_EQ(KVPgetlinesize(), 3);
    KVsetcolor(1);
    KVsetlinesize(2); // still 3: the line is three pixels thick
    KVPline(10, 10, 20, 10);
    EXPECT_EQ(count(1), 3 * 12); // 10 pen squares from x 9 to 20
}

TEST_F(Primitives, LinesLeaveOutTheirEndPoint)
{
    KVsetcolor(1);
    KVPline(1, 1, 5, 1);
    KVPline(1, 3, 1, 6);
    // Four columns and a fall of half a pixel each: the heights 1.5 and 2.5 are drawn at rows 2
    // and 3.
    KVPline(8, 1, 12, 3);
    EXPECT_EQ(region(0, 0, 13, 7),
              ".............\n"
              ".1111...1....\n"
              ".........11..\n"
              ".1.........1.\n"
              ".1...........\n"
              ".1...........\n"
              ".............\n");
    clear();
    KVPline(7, 7, 7, 7);
    EXPECT_EQ(count(1), 0) << "a line to its own start draws nothing";
    // Any direction: max(|dx|, |dy|) pixels, start in, end out.
    const int ends[][2] = {{30, 0}, {-30, 5}, {4, -30}, {-17, -17}, {0, 25}};
    for (auto &e : ends) {
        clear();
        KVPline(100, 100, 100 + e[0], 100 + e[1]);
        // The longer direction sets the number of pixels: {-30, 5} draws 30.
        int n = std::max(std::abs(e[0]), std::abs(e[1]));
        EXPECT_EQ(count(1), n);
        EXPECT_EQ(KVPget_pixel(100, 100), 1);
        EXPECT_EQ(KVPget_pixel(100 + e[0], 100 + e[1]), 0);
    }
}

TEST_F(Primitives, EverythingIsClipped)
{
    KVsetcolor(1);
    KVPset_clip_rect(10, 10, 5, 5);
    // This already fills the 25 pixels of the clip, so the calls after it can change the count
    // only by drawing outside.
    KVPfill_rect(0, 0, 640, 480);
    KVPline(0, 12, 639, 12);
    KVPfill_ellipse(0, 0, 640, 480);
    int star[] = {0, 0, 639, 479, 0, 479, 639, 0};
    KVPfillpoly(4, star);
    KVPdraw_pixel(9, 9);
    char s[] = "WWWWWWWW";
    KVPdraw_string(5, 20, s);
    unsigned char row[640] = {};
    for (auto &c : row) c = 1;
    KVPfastrow(0, 11, row, 640);
    for (const auto &p : pixels_of(1)) {
        EXPECT_GE(p.first, 10);
        EXPECT_LT(p.first, 15);
        EXPECT_GE(p.second, 10);
        EXPECT_LT(p.second, 15);
    }
    EXPECT_EQ(count(1), 25);
}

TEST_F(Primitives, WildCoordinatesAreClippedWithoutOverflow)
{
    KVsetcolor(1);
    // The line is 4000000000 long, more than an int holds, yet it must leave exactly one full row.
    KVPline(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(count(1), 640);
    clear();
    KVPline(-1000000000, -1000000000, 1000000000, 1000000000);
    PixelSet diag = pixels_of(1);
    // The line passes through 0, 0 at 45 degrees, so clipping must keep x equal to y. The surface
    // ends at row 479, which leaves 480 pixels.
    EXPECT_EQ(diag.size(), 480u);
    for (const auto &p : diag) EXPECT_EQ(p.first, p.second);
    clear();
    KVsetlinesize(3);
    // From here to the two reads the calls just have to return. Their edges, such as INT_MAX - 5 +
    // INT_MAX, do not fit an int.
    KVPfill_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    KVPframe_rect(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX);
    KVPfill_ellipse(INT_MIN, 0, INT_MAX, 100);
    int poly[] = {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX};
    KVPfillpoly(3, poly);
    KVPset_clip_rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    KVPfill_rect(0, 0, 640, 480);
    KVPset_clip_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    KVPfill_rect(0, 0, 640, 480);
    KVPdraw_pixel(-1, 0);
    KVPdraw_pixel(640, 479);
    // Reading outside the surface gives 0.
    EXPECT_EQ(KVPget_pixel(-1, 0), 0);
    EXPECT_EQ(KVPget_pixel(640, 0), 0);
}

TEST_F(Primitives, XorFlipsTheIndexWithinThePaletteAndTwiceRestores)
{
    // Painted before XOR mode is on; afterwards clear(3) would flip pixels and not set them.
    clear(3);
    KVPxormode(1);
    KVsetcolor(9); // the colour does not matter
    KVPfill_rect(10, 10, 5, 5);
    // With 16 colours the flip covers the low four bits: 3 ^ 15 = 12.
    EXPECT_EQ(KVPget_pixel(10, 10), 3 ^ 15);
    EXPECT_EQ(count(3 ^ 15), 25);
    KVPfill_rect(10, 10, 5, 5);
    EXPECT_EQ(count(3), 640 * 480);
    KVPinvertmode(1); // the same operation under its other name
    KVPdraw_pixel(1, 1);
    EXPECT_EQ(KVPget_pixel(1, 1), 12);

    unsigned char pal[256 * 3] = {};
    // A new palette leaves the stored indexes and the mode as they are but widens the flip to
    // eight bits, so 3 becomes 252.
    KVPinit_palette(pal, 256);
    KVPdraw_pixel(2, 2);
    EXPECT_EQ(KVPget_pixel(2, 2), 3 ^ 255) << "256 colours: every bit flips";
}

// Parts of one figure that overlap (outline over fill, pen squares along a line) flip
// once, so one XOR drawing looks like a copy drawing in the flipped colour.
TEST_F(Primitives, XorFlipsEachCoveredPixelOnce)
{
    // The figures lie apart from one another, so overlaps occur within a figure and not between
    // two. The pen goes back to 1 at the end.
    auto scene = [] {
        KVsetlinesize(3);
        KVPfill_rect(20, 20, 30, 10);
        KVPline(100, 100, 160, 130);
        KVPframe_ellipse(200, 200, 40, 30);
        int poly[] = {300, 300, 340, 300, 320, 340};
        KVPfillpoly(3, poly);
        KVsetlinesize(1);
    };
    // Index 15 on a background of 0 gives the same result as 0 ^ 15, so the copy drawing can serve
    // as the pattern for the XOR one.
    KVsetcolor(15);
    scene();
    PixelSet copy = pixels_of(15);
    clear();
    KVPxormode(1);
    scene();
    // A pixel flipped twice would be back at 0 and missing from the set.
    EXPECT_EQ(pixels_of(15), copy);
}

TEST_F(Primitives, XorDrawingTwiceRestoresEveryPrimitive)
{
    // A background of many indexes.
    unsigned char row[640];
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) row[x] = static_cast<unsigned char>((x * 7 + y * 13) % 16);
        KVPfastrow(0, y, row, 640);
    }
    std::vector<int> before;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) before.push_back(KVPget_pixel(x, y));

    KVPxormode(1);
    KVsetcolor(15);
    // Each width is drawn once in each pass. The order of flips does not matter, so the second
    // pass cancels the first even with the other width drawn in between.
    for (int pass = 0; pass < 2; pass++) {
        for (int w : {1, 3}) {
            KVsetlinesize(w);
            KVPline(5, 5, 600, 333);
            KVPline(600, 20, 30, 470);
            KVPfill_rect(50, 60, 70, 80);
            KVPframe_rect(55, 65, 200, 100);
            KVPfill_ellipse(300, 100, 90, 61);
            KVPframe_ellipse(310, 90, 33, 120);
            int star[] = {460, 125, 485, 195, 425, 150, 495, 150, 435, 195};
            KVPfillpoly(5, star);
            KVPdraw_pixel(639, 479);
            char s[] = "XOR text: Help Rank Value";
            // Ties the font to the pen width, so both fonts are tried and each is drawn an even
            // number of times.
            KVsetfont(w == 1 ? SMALL : LARGE);
            KVPdraw_string(100, 400, s);
        }
    }
    std::vector<int> after;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) after.push_back(KVPget_pixel(x, y));
    // Compared as a plain truth value, so a failure does not print the contents of the vectors.
    EXPECT_TRUE(before == after);
}

TEST_F(Primitives, EllipsesAreInscribedSymmetricAndFramedByTheirBoundary)
{
    KVsetcolor(1);
    KVPfill_ellipse(2, 2, 7, 5);
    EXPECT_EQ(region(0, 0, 11, 9),
              "...........\n"
              "...........\n"
              "...11111...\n"
              "..1111111..\n"
              "..1111111..\n"
              "..1111111..\n"
              "...11111...\n"
              "...........\n"
              "...........\n");

    // Odd and even sides, single pixels and very flat or narrow boxes, where rounding matters
    // most.
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 5}, {10, 4}, {40, 17}, {100, 100}, {5, 60}, {301, 3}, {64, 2}};
    for (auto &sz : sizes) {
        int w = sz[0], h = sz[1], l = 20, t = 30;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        clear();
        KVPfill_ellipse(l, t, w, h);
        PixelSet fill = pixels_of(1);
        int minx = 640, maxx = -1, miny = 480, maxy = -1;
        for (const auto &p : fill) {
            minx = std::min(minx, p.first);
            maxx = std::max(maxx, p.first);
            miny = std::min(miny, p.second);
            maxy = std::max(maxy, p.second);
            // The mirror of x in a box from l is 2 * l + w - 1 - x: with l 20 and w 10, column 20
            // pairs with 29.
            EXPECT_TRUE(fill.count({2 * l + w - 1 - p.first, p.second})) << "left-right symmetric";
            EXPECT_TRUE(fill.count({p.first, 2 * t + h - 1 - p.second})) << "top-bottom symmetric";
        }
        EXPECT_GE(minx, l);
        EXPECT_LE(maxx, l + w - 1);
        // An odd height has a middle row, which must reach both sides of the box. With an even
        // height the centre lies between two rows, so the width is only bounded.
        if (h % 2) {
            EXPECT_EQ(minx, l);
            EXPECT_EQ(maxx, l + w - 1);
        }
        EXPECT_EQ(miny, t);
        EXPECT_EQ(maxy, t + h - 1);

        // The filled pixels with at least one of their four direct neighbours outside; a gap at a
        // corner alone does not count.
        PixelSet boundary;
        for (const auto &p : fill) {
            int x = p.first, y = p.second;
            if (!fill.count({x - 1, y}) || !fill.count({x + 1, y}) || !fill.count({x, y - 1}) ||
                !fill.count({x, y + 1}))
                boundary.insert(p);
        }
        clear();
        KVPframe_ellipse(l, t, w, h);
        EXPECT_EQ(pixels_of(1), boundary);

        // Width 3: the filled ellipse of the box grown by one pixel each side.
        clear();
        KVPfill_ellipse(l - 1, t - 1, w + 2, h + 2);
        PixelSet grown = pixels_of(1);
        clear();
        KVsetlinesize(3);
        KVPfill_ellipse(l, t, w, h);
        // Back to 1 before the next size, whose fill and frame are checked with the thin pen.
        KVsetlinesize(1);
        EXPECT_EQ(pixels_of(1), grown);
    }
}

TEST_F(Primitives, PolygonsFillByTheWindingRule)
{
    KVsetcolor(1);
    // A five-pointed star drawn in one stroke: its centre has winding number 2.
    int star[] = {460, 125, 485, 195, 425, 150, 495, 150, 435, 195};
    KVPfillpoly(5, star);
    // An even-odd rule would leave this centre empty; the point below lies in an arm, with winding
    // number 1.
    EXPECT_EQ(KVPget_pixel(460, 165), 1);
    EXPECT_EQ(KVPget_pixel(460, 140), 1);

    // A square with an inner square traced the same way round stays filled; traced the
    // other way round the inner square is a hole.
    clear();
    // One path of ten points traces both squares. The step from the outer to the inner square and
    // the closing edge run along the same line in opposite directions, so they cancel. The centre
    // has 1 + 1 = 2 here and 1 - 1 = 0 in the second path.
    int same[] = {10, 10, 50, 10, 50, 50, 10, 50, 10, 10, 20, 20, 40, 20, 40, 40, 20, 40, 20, 20};
    KVPfillpoly(10, same);
    EXPECT_EQ(KVPget_pixel(30, 30), 1);
    EXPECT_EQ(KVPget_pixel(15, 30), 1);
    clear();
    int hole[] = {10, 10, 50, 10, 50, 50, 10, 50, 10, 10, 20, 20, 20, 40, 40, 40, 40, 20, 20, 20};
    KVPfillpoly(10, hole);
    EXPECT_EQ(KVPget_pixel(30, 30), 0);
    EXPECT_EQ(KVPget_pixel(15, 30), 1);
}

TEST_F(Primitives, PolygonsIncludeTheirOutline)
{
    // The 12-pixel arrow of a button: apex, base and both ends are drawn.
    KVsetcolor(1);
    int tri[] = {16, 10, 10, 22, 22, 22};
    KVPfillpoly(3, tri);
    // The base runs from 10 to 22 with both ends, which makes 13 pixels for a width of 12.
    for (int x = 10; x <= 22; x++) EXPECT_EQ(KVPget_pixel(x, 22), 1) << x;
    EXPECT_EQ(KVPget_pixel(9, 22), 0);
    EXPECT_EQ(KVPget_pixel(23, 22), 0);
    EXPECT_EQ(KVPget_pixel(16, 10), 1);
    EXPECT_EQ(KVPget_pixel(16, 9), 0);
    clear();
    // No points, a negative count or a null array draw nothing.
    KVPfillpoly(0, tri);
    KVPfillpoly(-3, tri);
    KVPfillpoly(3, nullptr);
    EXPECT_EQ(count(1), 0);
}

TEST_F(Primitives, FastrowCopiesIndexesAsABlock)
{
    unsigned char row[700];
    // Values from 1 to 15, so a copied pixel differs from the background.
    for (int i = 0; i < 700; i++) row[i] = static_cast<unsigned char>(1 + i % 15);
    KVPxormode(1); // a block copy ignores the drawing mode and colour
    KVPfastrow(10, 3, row, 5);
    EXPECT_EQ(region(9, 3, 7, 1), ".12345.\n");
    KVPfastrow(-5, 4, row, 700); // more than a row: only 640 are taken
    // row[5] lands on column 0. The 640 entries taken end at row[639] on column 634, hence the
    // bound of 635.
    for (int x = 0; x < 635; x++) ASSERT_EQ(KVPget_pixel(x, 4), row[x + 5]) << x;
    KVPset_clip_rect(12, 0, 2, 480);
    KVPfastrow(10, 5, row, 5);
    // The clip keeps columns 12 and 13, which get the third and fourth entry: the source moves
    // along with the clipped left edge.
    EXPECT_EQ(region(9, 5, 7, 1), "...34..\n");
    KVPfastrow(0, 6, row, 0);
    KVPfastrow(0, 6, row, -4);
    KVPfastrow(0, 6, nullptr, 5);
    EXPECT_EQ(region(0, 6, 20, 1), "....................\n");
}

TEST_F(Primitives, ReadingPixelsAndRows)
{
    KVsetcolor(7);
    KVsetlinesize(3);
    KVPdraw_pixel(5, 6); // one pixel whatever the pen
    EXPECT_EQ(region(4, 5, 3, 3), "...\n.7.\n...\n");
    unsigned char buf[640];
    EXPECT_EQ(KVPget_row(6, buf), buf);
    EXPECT_EQ(buf[5], 7);
    EXPECT_EQ(buf[4], 0);
    // Filled with another value first, so the 0 below shows that a row outside the surface is
    // written as zeros and does not leave the buffer alone.
    std::fill(buf, buf + 640, 9);
    KVPget_row(480, buf);
    KVPget_row(-1, buf);
    EXPECT_EQ(buf[0], 0);

    // Before any palette is made every pixel reads 0.
    KVPreset_platform();
    KVPset_headless(1);
    KVPinit_system("test");
    KVsetcolor(7);
    KVPdraw_pixel(5, 6);
    EXPECT_EQ(KVPget_pixel(5, 6), 0);
    tw_test::init_palette16();
    // The pixel drawn before the palette existed was stored all the same; it just read as 0 until
    // now.
    EXPECT_EQ(KVPget_pixel(5, 6), 7);
}

}  // namespace
