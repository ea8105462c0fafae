#include "test_support.h"

#include "toolkit/log.h"
#include "toolkit/picture_file.h"
#include "toolkit/picture_writer.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace tw_test;

namespace {

using Bytes = std::vector<unsigned char>;

void le(Bytes &b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A picture file by hand: header, a row table of the given entries (entry 0 included), data.
Bytes picture(uint32_t tag, int rows, int cols, const std::vector<int> &table, const Bytes &data)
{
    Bytes b;
    le(b, tag, 4);
    le(b, rows, 2);
    le(b, cols, 2);
    for (int e : table) le(b, static_cast<uint16_t>(e), 2);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

class PictureFileTest : public TempDirTest {
protected:
    void TearDown() override
    {
        if (fp_) std::fclose(fp_);
        TempDirTest::TearDown();
    }
    FILE *open(const Bytes &b)
    {
        if (fp_) std::fclose(fp_);
        write_file("t.pic", std::string(b.begin(), b.end()));
        fp_ = std::fopen("t.pic", "rb");
        return fp_;
    }
    std::vector<uint16_t> get(int x, int y, int n, uint16_t fill = 0xABCD)
    {
        std::vector<uint16_t> out(n, fill);
        KVgetfilepixel(fp_, x, y, out.data(), n);
        return out;
    }
    // The same request through KVinitpic and KVgetpixel.
    std::vector<uint16_t> get_mem(int x, int y, int n)
    {
        mem_.assign(KVpicmemsize(fp_) + 2, 0);
        KVPicture pic;
        EXPECT_EQ(KVinitpic(fp_, &pic, mem_.data()), 1);
        std::vector<uint16_t> out(n, 0xABCD);
        KVgetpixel(&pic, x, y, out.data(), n);
        return out;
    }
    FILE *fp_ = nullptr;
    Bytes mem_;
};

using V = std::vector<uint16_t>;

}  // namespace

TEST(PictureRunCodes, DecodeByTheTable)
{
    const struct {
        uint32_t tag;
        Bytes code;
        int len;
        uint16_t val;
    } cases[] = {
        {KVRUN4, {0x03}, 16, 3},          {KVRUN4, {0x13}, 1, 3},          {KVRUN4, {0xFF}, 15, 15},
        {KVRUN8, {0x00, 0x07}, 256, 7},   {KVRUN8, {0x05, 0xFE}, 5, 254},  {KVRUN12, {0x05, 0x30}, 3, 5},
        {KVRUN12, {0xFF, 0x0F}, 16, 4095}, {KVRUN16, {0x00, 0x34, 0x12}, 256, 0x1234},
        {KVRUN16, {0x02, 0xFF, 0xFF}, 2, 65535},
    };
    for (const auto &tc : cases) {
        int len = 0;
        uint16_t val = 0;
        EXPECT_EQ(getnextrun(tc.tag, tc.code.data(), &len, &val), 1);
        EXPECT_EQ(len, tc.len) << std::hex << tc.tag;
        EXPECT_EQ(val, tc.val) << std::hex << tc.tag;
    }
    const unsigned char code[3] = {1, 2, 3};
    EXPECT_EQ(getnextrun(0x12345678, code, nullptr, nullptr), 0);
}

TEST_F(PictureFileTest, ReadsFromRunStartsBoundariesAndInsideRuns)
{
    // Row 0 (8-bit kind): 256 of 7, 3 of 5, 41 of 9 = 300 columns. Row 1: 300 of 1.
    open(picture(KVRUN8, 2, 300, {14, 6, 4}, {0x00, 0x07, 0x03, 0x05, 0x29, 0x09, 0x00, 0x01, 0x2C, 0x01}));
    EXPECT_EQ(get(0, 0, 2), (V{7, 7}));               // x = 0 reads the first code first
    EXPECT_EQ(get(256, 0, 4), (V{5, 5, 5, 9}));       // x at the end of a run starts with the next
    EXPECT_EQ(get(255, 0, 2), (V{7, 5}));             // across a boundary
    V tail(42, 9);
    tail[0] = 5;
    EXPECT_EQ(get(258, 0, 42), tail);  // the rest of a run, then a whole run to the row's end
    EXPECT_EQ(get(299, 1, 1), (V{1}));
    EXPECT_EQ(get_mem(254, 0, 4), (V{7, 7, 5, 5}));

    // One past the end, or before the start, reads nothing and leaves the buffer alone.
    for (auto [x, y] : {std::pair{0, 2}, std::pair{300, 0}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_EQ(get(x, y, 3), (V{0xABCD, 0xABCD, 0xABCD})) << x << "," << y;
    // In memory, positions outside the picture or past the row's end are 0xFFFF.
    EXPECT_EQ(get_mem(298, 1, 4), (V{1, 1, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(get_mem(-1, 1, 2), (V{0xFFFF, 1}));
    EXPECT_EQ(get_mem(0, 2, 2), (V{0xFFFF, 0xFFFF}));
    // From the file, a request past the row's end gives background, not the next row.
    EXPECT_EQ(get(298, 0, 4), (V{9, 9, 0, 0}));
}

TEST_F(PictureFileTest, FourBitAndTwelveBitRows)
{
    open(picture(KVRUN4, 1, 20, {12, 2}, {0x03, 0x4A}));
    EXPECT_EQ(get(14, 0, 6), (V{3, 3, 10, 10, 10, 10}));
    open(picture(KVRUN12, 1, 19, {12, 4}, {0x05, 0x30, 0xFF, 0x0F}));
    EXPECT_EQ(get(1, 0, 5), (V{5, 5, 4095, 4095, 4095}));
    EXPECT_EQ(get_mem(18, 0, 1), (V{4095}));
}

TEST_F(PictureFileTest, HeaderFailuresAreFatal)
{
    const struct {
        Bytes bytes;
        const char *msg;
    } cases[] = {
        {{'R', 'U', 'N'}, "Unable to read tag\n"},
        {{'R', 'U', 'N', 0x84, 1}, "Unable to read rows\n"},
        {{'R', 'U', 'N', 0x84, 1, 0, 1}, "Unable to read cols\n"},
    };
    for (const auto &tc : cases) {
        KVreset_logs();
        open(tc.bytes);
        EXPECT_TRUE(runs_fatal([&] { KVgetfilepictspecs(fp_, nullptr, nullptr); }));
        EXPECT_NE(error_log().find(tc.msg), std::string::npos) << tc.msg;
        KVreset_logs();
        EXPECT_TRUE(runs_fatal([&] { get(0, 0, 1); }));
        EXPECT_NE(error_log().find(tc.msg), std::string::npos) << tc.msg;
        KVPicture pic;
        unsigned char mem[16];
        EXPECT_EQ(KVinitpic(fp_, &pic, mem), 0);
    }
}

TEST_F(PictureFileTest, UnknownTag)
{
    open(picture(0x12345678, 3, 4, {16, 1, 1, 1}, {0x41, 0x41, 0x41}));
    int rows = 0, cols = 0;
    KVgetfilepictspecs(fp_, &rows, &cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 4);
    EXPECT_TRUE(runs_fatal([&] { get(0, 0, 1); }));
    EXPECT_NE(error_log().find("Unknown tag type (12345678)\n"), std::string::npos);
    KVPicture pic;
    std::vector<unsigned char> mem(64);
    EXPECT_EQ(KVinitpic(fp_, &pic, mem.data()), 0);
}

TEST_F(PictureFileTest, BadRunDataReadsAsBackground)
{
    // Row 0 of 5 columns holds a run of 16: it is cut at the row's end, and row 1 (located by
    // the row table) is unaffected.
    open(picture(KVRUN4, 2, 5, {14, 1, 1}, {0x07, 0x52}));
    EXPECT_EQ(get(0, 0, 5), (V{7, 7, 7, 7, 7}));
    EXPECT_EQ(get(0, 1, 5), (V{2, 2, 2, 2, 2}));
    EXPECT_EQ(get_mem(3, 0, 3), (V{7, 7, 0xFFFF}));

    // Data ending early: the pixels it does not reach are 0, in both readers.
    open(picture(KVRUN8, 1, 10, {12, 4}, {0x03, 0x09, 0x02}));
    EXPECT_EQ(get(0, 0, 10), (V{9, 9, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(get_mem(2, 0, 3), (V{9, 0, 0}));

    // A row table pointing past the end of the file.
    open(picture(KVRUN8, 2, 4, {14, 30000, 2}, {0x04, 0x01, 0x04, 0x02}));
    EXPECT_EQ(get(0, 0, 4), (V{1, 1, 1, 1}));
    EXPECT_EQ(get(1, 1, 2), (V{0, 0}));
    EXPECT_EQ(get_mem(0, 1, 2), (V{0, 0}));

    // A row table cut short by the end of the file.
    open(picture(KVRUN8, 1000, 4, {2008, 2}, {}));
    EXPECT_EQ(get(0, 900, 2), (V{0, 0}));
    KVPicture pic;
    std::vector<unsigned char> mem(64);
    EXPECT_EQ(KVinitpic(fp_, &pic, mem.data()), 0);

    // Rows or columns of 0: nothing to read.
    open(picture(KVRUN8, 0, 4, {10}, {}));
    EXPECT_EQ(get(0, 0, 1), (V{0xABCD}));
    open(picture(KVRUN8, 1, 0, {12, 0}, {}));
    EXPECT_EQ(get(0, 0, 1), (V{0xABCD}));
    EXPECT_EQ(get_mem(0, 0, 1), (V{0xFFFF}));
}

TEST_F(PictureFileTest, NegativeRowOffsetEndsInTheSeekMessage)
{
    open(picture(KVRUN8, 2, 4, {14, -100, 2}, {0x04, 0x01, 0x04, 0x02}));
    EXPECT_TRUE(runs_fatal([&] { get(0, 1, 1); }));
    EXPECT_NE(error_log().find("Cannot seek to offset -86 in KVgetfilepixel\n"), std::string::npos);
}

TEST_F(PictureFileTest, RowDecoderWalksRowsInOrder)
{
    // Row 0's last run passes its end: the rest of that run is dropped, not carried into row 1.
    open(picture(KVRUN8, 3, 5, {16, 4, 2, 2}, {0x02, 0x01, 0x09, 0x02, 0x05, 0x03, 0x02, 0x04}));
    std::fseek(fp_, 16, SEEK_SET);
    V row(5, 0xABCD);
    EXPECT_EQ(read_picture_row(fp_, KVRUN8, 5, row.data()), 1);
    EXPECT_EQ(row, (V{1, 1, 2, 2, 2}));
    EXPECT_EQ(read_picture_row(fp_, KVRUN8, 5, row.data()), 1);
    EXPECT_EQ(row, (V{3, 3, 3, 3, 3}));
    EXPECT_EQ(read_picture_row(fp_, KVRUN8, 5, row.data()), 0);  // the file ends inside row 2
    EXPECT_EQ(row, (V{4, 4, 0, 0, 0}));
    EXPECT_EQ(read_picture_row(fp_, 0x1, 5, row.data()), 0);
    EXPECT_EQ(row, (V{0, 0, 0, 0, 0}));

    // The in-memory core: pixels x .. x+n-1 and the bytes consumed to reach them.
    const unsigned char data[] = {0x23, 0x04, 0x35};
    V out(4, 0xABCD);
    EXPECT_EQ(decode_picture_row(KVRUN4, data, sizeof data, 20, 1, out.data(), 4), 2u);
    EXPECT_EQ(out, (V{3, 4, 4, 4}));
}

// A picture decoded whole gives every row as the file reader gives it, broken files
// included, and keeps a row's fatal fault (with its message) for when that row is used.
TEST_F(PictureFileTest, ImageHoldsTheRowsTheFileReaderGives)
{
    struct Case {
        const char *what;
        Bytes file;
        const char *fault;  // of row fault_row, nullptr when every row decodes
        int fault_row;
    };
    const Case cases[] = {
        {"runs cut at the row's end", picture(KVRUN4, 2, 5, {14, 1, 1}, {0x07, 0x52}), nullptr, 0},
        {"data ending early", picture(KVRUN8, 2, 10, {14, 4, 2}, {0x03, 0x09, 0x02}), nullptr, 0},
        {"table past the file's end", picture(KVRUN8, 2, 4, {14, 30000, 2}, {0x04, 0x01, 0x04, 0x02}), nullptr, 0},
        {"table cut short", picture(KVRUN8, 40, 4, {88, 2, 2}, {0x04, 0x05}), nullptr, 0},
        {"twelve-bit", picture(KVRUN12, 2, 6, {14, 4, 2}, {0x05, 0x24, 0x07, 0x10, 0x0A, 0x60}), nullptr, 0},
        {"negative offset", picture(KVRUN8, 2, 4, {14, -100, 2}, {0x04, 0x01, 0x04, 0x02}),
         "Cannot seek to offset -86 in KVgetfilepixel\n", 1},
        {"unknown tag", picture(0x12345678, 3, 4, {16, 1, 1, 1}, {0x41, 0x41, 0x41}), "Unknown tag type (12345678)\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.file);
        KVPictureImage img;
        KVloadpictureimage(fp_, &img);
        int rows = 0, cols = 0;
        KVgetfilepictspecs(fp_, &rows, &cols);
        ASSERT_EQ(std::make_pair(img.rows, img.cols), std::make_pair(rows, cols));
        const int last = c.fault ? c.fault_row : rows;
        for (int y = 0; y < last; y++) {
            const uint16_t *row = KVpictureimagerow(img, y);
            EXPECT_EQ(V(row, row + cols), get(0, y, cols)) << "row " << y;
        }
        if (c.fault) {
            KVreset_logs();
            EXPECT_TRUE(runs_fatal([&] { KVpictureimagerow(img, c.fault_row); }));
            EXPECT_NE(error_log().find(c.fault), std::string::npos);
        }
    }
}

// Rows are decoded when first used: a picture whose header claims 65535 x 65535 pixels
// (8 GB decoded) and holds one row of data (its row table cut short) costs only the rows used.
TEST_F(PictureFileTest, ImageDecodesOnlyTheRowsUsed)
{
    open(picture(KVRUN8, 65535, 65535, {10}, {0x05, 0xFF}));
    KVPictureImage img;
    KVloadpictureimage(fp_, &img);
    ASSERT_EQ(std::make_pair(img.rows, img.cols), std::make_pair(65535, 65535));
    const uint16_t *first = KVpictureimagerow(img, 0);
    EXPECT_EQ(V(first, first + 7), (V{255, 255, 255, 255, 255, 0, 0}));
    const uint16_t *last = KVpictureimagerow(img, 65534);
    EXPECT_EQ(V(last, last + 65535), V(65535, 0));
    size_t decoded = 0;
    for (const auto &row : img.decoded) decoded += !row.empty();
    EXPECT_EQ(decoded, 2u);
}
