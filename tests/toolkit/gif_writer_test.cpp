/*
 * Encodes images with the GIF writer and checks the result in two ways: byte by byte with a small
 * parser, and by decoding it with giftext, gif2rgb and ImageMagick where they are installed. Most
 * tests put pixels in Img, have the fixture write them to t.gif through create, GIF_SetColor,
 * GIF_CompressImage and GIF_Close in that order, then read the file back. Img, ImgWd and the call
 * recorders are globals because the writer takes plain function pointers, so each test sets them
 * before it compresses.
 */
#include "test_support.h"

#include "external_readers.h"
#include "screen_fixture.h"
#include "toolkit/file_handle.h"
#include "toolkit/gif_writer.h"

#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tw_test;
using tw_readers::have;
using tw_readers::run;

namespace {

using Bytes = std::vector<unsigned char>;

// The pixel source reads this image (width ImgWd).
std::vector<unsigned char> Img;
// Row stride for img_pixel and img_rows. write_gif sets it, but a test that calls create directly
// and then reads Img must set it itself.
int ImgWd = 0;
int img_pixel(int x, int y) { return Img[static_cast<size_t>(y) * ImgWd + x]; }

// Brackets each test with gif_writer_reset, because the writer keeps its state outside any object
// and would otherwise carry it into the next test. The fixture owns the output stream; the writer
// is only given the raw pointer.
class GifWriterTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        gif_writer_reset();
    }
    void TearDown() override
    {
        // The writer is reset before the stream it was given goes away, and the stream is let go
        // before the base class tears down.
        gif_writer_reset();
        out_.reset();
        TempDirTest::TearDown();
    }
    // GIF_Create on a stream of the file at path, which the fixture closes.
    int create(const char *path, int width, int height, int numcolors, int colorres)
    {
        out_ = open_file(path, "wb");
        return GIF_Create(out_.get(), width, height, numcolors, colorres);
    }
    FileHandle out_;
    // Writes Img (w x h) with n colours, palette entry i = pal[i] (6-bit).
    Bytes write_gif(int w, int h, int ncolors, const std::vector<unsigned char> &pal)
    {
        ImgWd = w;
        EXPECT_EQ(create("t.gif", w, h, ncolors, 6), KVGIF_OK);
        // pal must hold at least 3 * ncolors values, as three are read for each entry.
        for (int i = 0; i < ncolors; i++) GIF_SetColor(i, pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        EXPECT_EQ(GIF_CompressImage(0, 0, -1, -1, img_pixel), KVGIF_OK);
        EXPECT_EQ(GIF_Close(), KVGIF_OK);
        // out_ still holds the stream here, so this read sees the whole file only because
        // GIF_Close has already pushed the buffered bytes out.
        const std::string s = read_file("t.gif");
        return Bytes(s.begin(), s.end());
    }
};

// What parse found. Parsing stops at the first thing that does not fit and leaves the later fields
// at their defaults, so a code_size of -1 or a false ends_well marks a malformed file.
struct Parsed {
    size_t table_entries = 0;
    int code_size = -1;
    std::vector<int> blocks;  // sizes of the image data sub-blocks
    bool ends_well = false;   // 0x00 terminator, then the trailer, then nothing
};

// Walks the file from the 13 bytes of signature and screen descriptor over the colour table and
// one image descriptor to the data sub-blocks. It checks structure only and does not decode the
// LZW data.
Parsed parse(const Bytes &b)
{
    Parsed p;
    if (b.size() < 13) return p;
    size_t at = 13;
    // The low three bits n of the flags stand for 2 << n entries: 0xD3 gives 2 << 3 = 16, so the
    // table takes 48 bytes and the image descriptor starts at 13 + 48 = 61.
    if (b[10] & 0x80) p.table_entries = size_t{2} << (b[10] & 7);
    at += 3 * p.table_entries;
    // Eleven bytes must remain: the ten of the image descriptor and the code size after it.
    if (at + 11 > b.size() || b[at] != 0x2C) return p;
    at += 10;
    p.code_size = b[at++];
    while (at < b.size() && b[at] != 0) {
        p.blocks.push_back(b[at]);
        // Steps over the length byte and its data. A block that claims more than the file holds
        // takes at past the end, which stops the loop and makes ends_well false.
        at += 1 + b[at];
    }
    p.ends_well = at + 2 == b.size() && b[at] == 0 && b[at + 1] == 0x3B;
    return p;
}

// The LZW codes as giflib's giftext lists them (it stops before the end code).
std::vector<std::string> lzw_codes(bool *terminated_normally)
{
    // Standard error is merged in so that the closing message is found whichever stream giftext
    // prints it on.
    const std::string out = run("giftext -z t.gif", nullptr, true);
    *terminated_normally = out.find("GIF file terminated normally") != std::string::npos;
    std::vector<std::string> codes;
    const size_t start = out.find("\n00000:");
    if (start == std::string::npos) return codes;
    std::istringstream in(out.substr(start));
    std::string tok;
    while (in >> tok) {
        // Tokens such as "00000:" are row offsets, not codes. The first token that is neither an
        // offset nor three hex digits ends the listing.
        if (tok.back() == ':') continue;
        if (tok.size() != 3 || tok.find_first_not_of("0123456789abcdef") != std::string::npos) break;
        codes.push_back(tok);
    }
    return codes;
}

// Decodes t.gif with giflib's gif2rgb and with ImageMagick; each must give the expected RGB.
void expect_decodes_to(const Bytes &rgb)
{
    int rc = -1;
    if (have("gif2rgb")) {
        run("gif2rgb -1 -o t.rgb t.gif", &rc);
        EXPECT_EQ(rc, 0);
        const std::string got = read_file("t.rgb");
        EXPECT_TRUE(Bytes(got.begin(), got.end()) == rgb) << "gif2rgb";
    }
    if (have("convert")) {
        // The pixels come through the pipe as raw bytes; run discards standard error here, so
        // warnings cannot mix with them.
        const std::string got = run("convert t.gif -depth 8 rgb:-", &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(Bytes(got.begin(), got.end()) == rgb) << "ImageMagick";
    }
}

// Maps each pixel to its palette entry, modulo ncolors, and scales 6 bits to 8 with truncation: 32
// * 255 / 63 = 129.5 becomes 129. The rounding has to match the writer's exactly, since the
// decoded bytes are compared for equality.
Bytes expected_rgb(const std::vector<unsigned char> &px, const std::vector<unsigned char> &pal, int ncolors)
{
    Bytes rgb;
    for (unsigned char v : px)
        for (int k = 0; k < 3; k++) rgb.push_back(static_cast<unsigned char>(pal[3 * (v % ncolors) + k] * 255 / 63));
    return rgb;
}

// A fixed seed makes the noise repeatable, because the standard defines the output of mt19937.
// ncolors must be 1 to 256 for the values to fit a byte.
std::vector<unsigned char> random_pixels(size_t n, int ncolors, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto &p : v) p = static_cast<unsigned char>(rng() % ncolors);
    return v;
}

}  // namespace

TEST(GifBits, BitsNeeded)
{
    const unsigned n[] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 17, 256};
    // For n of 2 or more this is the smallest b with 2^b >= n, so 8 needs 3 and 9 needs 4; 0 and 1
    // are special cases.
    const int bits[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 8};
    for (size_t i = 0; i < sizeof n / sizeof n[0]; i++) EXPECT_EQ(BitsNeeded(n[i]), bits[i]) << n[i];
}

TEST_F(GifWriterTest, ScreenDumpHasTheLayoutAndDecodesToTheScreen)
{
    const auto pal = tw_fixture::palette6();
    Img = tw_fixture::screen();
    const Bytes b = write_gif(640, 480, 16, pal);

    // Sizes are little-endian: 0x80, 0x02 is 640 and 0xE0, 0x01 is 480. 0xD3 is 1 101 0 011 in
    // bits: a table is present, colour resolution 6 - 1 = 5, not sorted, 2 << 3 = 16 entries.
    const Bytes head = {'G', 'I', 'F', '8', '7', 'a', 0x80, 0x02, 0xE0, 0x01, 0xD3, 0, 0};
    ASSERT_GT(b.size(), 100u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 13), head);
    EXPECT_EQ(Bytes(b.begin() + 13 + 6, b.begin() + 13 + 9), (Bytes{255, 0, 129}))
        << "entry 2 is (63, 0, 32)";
    const Bytes desc = {0x2C, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 0};
    EXPECT_EQ(Bytes(b.begin() + 61, b.begin() + 71), desc);
    const Parsed p = parse(b);
    EXPECT_EQ(p.table_entries, 16u);
    EXPECT_EQ(p.code_size, 4);
    ASSERT_GT(p.blocks.size(), 2u);
    // Every sub-block but the last must be full.
    for (size_t i = 0; i + 1 < p.blocks.size(); i++) ASSERT_EQ(p.blocks[i], 255) << i;
    EXPECT_TRUE(p.ends_well);

    expect_decodes_to(expected_rgb(Img, pal, 16));
}

TEST_F(GifWriterTest, TableSizeAndCodeSizeFollowTheColourCount)
{
    const struct {
        int ncolors;
        size_t entries;
        unsigned char flags;
        // GIF does not allow a code size below 2, so 1 and 2 colours give 2 although their table
        // needs a single index bit.
        int code_size;
    } cases[] = {
        {1, 2, 0xD0, 2}, {2, 2, 0xD0, 2}, {3, 4, 0xD1, 2}, {10, 16, 0xD3, 4}, {16, 16, 0xD3, 4}, {17, 32, 0xD4, 5},
    };
    const auto pal = tw_fixture::palette6();
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.ncolors);
        Img = random_pixels(37 * 11, tc.ncolors, static_cast<unsigned>(tc.ncolors));
        const Bytes b = write_gif(37, 11, tc.ncolors, pal);
        EXPECT_EQ(b[10], tc.flags);
        const Parsed p = parse(b);
        EXPECT_EQ(p.table_entries, tc.entries);
        EXPECT_EQ(p.code_size, tc.code_size);
        EXPECT_TRUE(p.ends_well);
        // Entries never set stay black.
        for (size_t i = tc.ncolors; i < tc.entries; i++)
            EXPECT_EQ(Bytes(b.begin() + 13 + 3 * i, b.begin() + 16 + 3 * i), (Bytes{0, 0, 0})) << i;
        expect_decodes_to(expected_rgb(Img, pal, tc.ncolors));
    }
    // More colours than a GIF table holds: 256, and pixel values keep their low 8 bits.
    ASSERT_EQ(create("t.gif", 2, 1, 300, 6), KVGIF_OK);
    // Both pixels come to index 43, as 299 - 256 = 43.
    ASSERT_EQ(GIF_CompressImage(0, 0, -1, -1, [](int x, int) { return x ? 299 : 43; }), KVGIF_OK);
    ASSERT_EQ(GIF_Close(), KVGIF_OK);
    const std::string s = read_file("t.gif");
    const Parsed p = parse(Bytes(s.begin(), s.end()));
    EXPECT_EQ(static_cast<unsigned char>(s[10]), 0xD7);
    EXPECT_EQ(p.table_entries, 256u);
    EXPECT_EQ(p.code_size, 8);
    EXPECT_TRUE(p.ends_well);
}

TEST_F(GifWriterTest, SetColorScalesToEightBits)
{
    ASSERT_EQ(create("t.gif", 1, 1, 4, 6), KVGIF_OK);
    GIF_SetColor(0, 63, 32, 1);
    GIF_SetColor(1, 0, 63, 0);
    GIF_SetColor(4, 63, 63, 63);  // no such entry
    GIF_SetColor(-1, 63, 63, 63);
    Img = {0};
    ImgWd = 1;
    ASSERT_EQ(GIF_CompressImage(0, 0, -1, -1, img_pixel), KVGIF_OK);
    ASSERT_EQ(GIF_Close(), KVGIF_OK);
    const std::string s = read_file("t.gif");
    // 63, 32 and 1 scale to 255, 129 and 4. Entries 2 and 3 staying black shows that the calls for
    // entries 4 and -1 changed nothing in the table.
    EXPECT_EQ(Bytes(s.begin() + 13, s.begin() + 25), (Bytes{255, 129, 4, 0, 255, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GifWriterTest, OneValueImageIsClearGrowingStringsAndEnd)
{
    Img.assign(20 * 3, 0);
    const Bytes b = write_gif(20, 3, 1, {63, 0, 0});
    // Clear (4), then strings of 1, 2, ... 10 zeros and one of 5, then the end code (5) in 5
    // bits, because a reader's table reaches 16 strings on the last code.
    const Bytes data = {7, 0x84, 0x8F, 0xA9, 0xCB, 0xED, 0x59, 0x00, 0x00, 0x3B};
    // The 60 pixels are 1 + 2 + ... + 10 = 55 and 5 more. Four codes of 3 bits, eight of 4 and the
    // end code of 5 make 49 bits, hence 7 data bytes; with the length, the terminator and the
    // trailer that is ten bytes.
    EXPECT_EQ(Bytes(b.end() - 10, b.end()), data);
    if (!have("giftext")) GTEST_SKIP() << "giftext not installed";
    bool normal = false;
    const auto codes = lzw_codes(&normal);
    EXPECT_TRUE(normal);
    EXPECT_EQ(codes, (std::vector<std::string>{"004", "000", "006", "007", "008", "009", "00a", "00b", "00c",
                                               "00d", "00e", "009"}));
    expect_decodes_to(expected_rgb(Img, {63, 0, 0}, 1));
}

TEST_F(GifWriterTest, FullStringTableEmitsClearAndRestarts)
{
    const auto pal = tw_fixture::palette6();
    Img = random_pixels(160 * 120, 16, 7);
    write_gif(160, 120, 16, pal);
    if (!have("giftext")) GTEST_SKIP() << "giftext not installed";
    bool normal = false;
    const auto codes = lzw_codes(&normal);
    EXPECT_TRUE(normal);
    // After a clear, the first code adds nothing and each later one adds a string: the 2nd to
    // the 4079th code bring strings 18 to 4095, and the next clear follows the 4079th.
    std::vector<size_t> clears;
    // With 16 colours the clear code is 16, listed as 010, and the end code is 17, so new strings
    // start at 18.
    for (size_t i = 0; i < codes.size(); i++)
        if (codes[i] == "010") clears.push_back(i);
    ASSERT_GE(clears.size(), 3u);
    EXPECT_EQ(clears[0], 0u);
    EXPECT_EQ(clears[1], 4080u);
    EXPECT_EQ(clears[2], 2 * 4080u);
    expect_decodes_to(expected_rgb(Img, pal, 16));
}

TEST_F(GifWriterTest, DataOf255And256BytesMakeTheirSubBlocks)
{
    const auto pal = tw_fixture::palette6();
    // The data size depends only on the number of codes, which grows with the width of a noise
    // image; with 8 and 16 colours the code widths let it land on both 255 and 256 bytes.
    bool seen255 = false, seen256 = false;
    for (int nc : {8, 16}) {
        // Each width takes a prefix of the same noise, so a wider image never gives less data,
        // which the binary search below relies on.
        const auto noise = random_pixels(3000, nc, static_cast<unsigned>(nc));
        auto data_bytes = [&](int w, Parsed *p) {
            Img.assign(noise.begin(), noise.begin() + w);
            *p = parse(write_gif(w, 1, nc, pal));
            int total = 0;
            for (int n : p->blocks) total += n;
            return total;
        };
        Parsed p;
        int lo = 1, hi = 3000;  // first width with at least 255 bytes
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (data_bytes(mid, &p) >= 255) hi = mid;
            else lo = mid + 1;
        }
        for (int w = lo; w < lo + 12; w++) {
            // Each call rewrites Img and t.gif, so the checks below refer to this width.
            const int total = data_bytes(w, &p);
            ASSERT_TRUE(p.ends_well);
            if (total == 255 && !seen255) {
                seen255 = true;
                // Exactly 255 bytes must not be followed by an extra empty block, since a zero
                // length is itself the terminator.
                EXPECT_EQ(p.blocks, (std::vector<int>{255}));
                expect_decodes_to(expected_rgb(Img, pal, nc));
            } else if (total == 256 && !seen256) {
                seen256 = true;
                EXPECT_EQ(p.blocks, (std::vector<int>{255, 1}));
                expect_decodes_to(expected_rgb(Img, pal, nc));
            }
        }
    }
    EXPECT_TRUE(seen255 && seen256);
}

namespace {
std::vector<std::pair<int, int>> Requests;
int record_pixel(int x, int y)
{
    Requests.emplace_back(x, y);
    return x + 16 * y;  // beyond the table: taken modulo its size
}
}  // namespace

TEST_F(GifWriterTest, PixelsAreRequestedRowByRowInsideTheImage)
{
    ASSERT_EQ(create("t.gif", 8, 6, 16, 6), KVGIF_OK);
    Requests.clear();
    ASSERT_EQ(GIF_CompressImage(3, 2, 4, 3, record_pixel), KVGIF_OK);
    ASSERT_EQ(GIF_Close(), KVGIF_OK);
    std::vector<std::pair<int, int>> want;
    for (int y = 2; y < 5; y++)
        for (int x = 3; x < 7; x++) want.emplace_back(x, y);
    EXPECT_EQ(Requests, want);
    const std::string s = read_file("t.gif");
    // The image descriptor carries the corner (3, 2) and size 4 x 3, not those of the 8 x 6
    // screen.
    EXPECT_EQ(Bytes(s.begin() + 61, s.begin() + 71), (Bytes{0x2C, 3, 0, 2, 0, 4, 0, 3, 0, 0}));
    if (have("gif2rgb")) {
        int rc = -1;
        run("gif2rgb -1 -o t.rgb t.gif", &rc);
        EXPECT_EQ(rc, 0);  // every value became a colour of the table
    }

    // Negative sizes mean the whole screen; a negative corner becomes 0.
    ASSERT_EQ(create("t.gif", 8, 6, 16, 6), KVGIF_OK);
    Requests.clear();
    ASSERT_EQ(GIF_CompressImage(5, -2, -1, 2, record_pixel), KVGIF_OK);
    ASSERT_EQ(GIF_Close(), KVGIF_OK);
    // The negative width selects all 8 columns and drops the given left edge of 5, so rows 0 and 1
    // make 2 * 8 = 16 requests.
    ASSERT_EQ(Requests.size(), 16u);
    EXPECT_EQ(Requests.front(), std::make_pair(0, 0));
    EXPECT_EQ(Requests.back(), std::make_pair(7, 1));
}

TEST_F(GifWriterTest, FailuresGiveTheirCodes)
{
    EXPECT_EQ(create("no/such/dir/t.gif", 8, 8, 16, 6), KVGIF_ERRCREATE);
    EXPECT_EQ(GIF_Close(), KVGIF_ERRWRITE);
    // Without an open file the call has to fail before it asks for a pixel, as this test has not
    // filled Img yet.
    EXPECT_EQ(GIF_CompressImage(0, 0, -1, -1, img_pixel), KVGIF_ERRWRITE);
    struct stat st;
    if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        // Writes to /dev/full fail with "no space left". The noise compresses to far more than a
        // stdio buffer, so the error shows up during compression and not only at the close.
        Img = random_pixels(640 * 480, 16, 5);
        ImgWd = 640;
        ASSERT_EQ(create("/dev/full", 640, 480, 16, 6), KVGIF_OK);  // still in the stream's buffer
        EXPECT_EQ(GIF_CompressImage(0, 0, -1, -1, img_pixel), KVGIF_ERRWRITE);
        EXPECT_EQ(GIF_Close(), KVGIF_ERRWRITE);
    }
}

namespace {
int RowCalls = 0;
// Must deliver the same pixels as img_pixel, since the test expects identical files from both.
void img_rows(int left, int y, int width, unsigned char *row)
{
    RowCalls++;
    for (int i = 0; i < width; i++) row[i] = Img[static_cast<size_t>(y) * ImgWd + left + i];
}
}  // namespace

TEST_F(GifWriterTest, RowReaderGivesTheSameFile)
{
    const auto pal = tw_fixture::palette6();
    Img = tw_fixture::screen();
    const Bytes plain = write_gif(640, 480, 16, pal);

    // The registration is made once the file is created (GIF_Create forgets it).
    auto encode = [&](GIFPixelFunc registered) {
        ImgWd = 640;
        EXPECT_EQ(create("t.gif", 640, 480, 16, 6), KVGIF_OK);
        for (int i = 0; i < 16; i++) GIF_SetColor(i, pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        // The row reader is tied to one pixel function and is used only when GIF_CompressImage is
        // given that same function.
        GIF_SetRowReader(registered, img_rows);
        RowCalls = 0;
        EXPECT_EQ(GIF_CompressImage(0, 0, -1, -1, img_pixel), KVGIF_OK);
        EXPECT_EQ(GIF_Close(), KVGIF_OK);
        const std::string s = read_file("t.gif");
        return Bytes(s.begin(), s.end());
    };
    EXPECT_TRUE(encode(record_pixel) == plain);
    EXPECT_EQ(RowCalls, 0) << "registered for another source";
    EXPECT_TRUE(encode(img_pixel) == plain);
    // One call for each row of the image; encode zeroes the counter, so the earlier run does not
    // count.
    EXPECT_EQ(RowCalls, 480);
}
