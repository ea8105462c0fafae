#include "test_support.h"

#include "toolkit/picture_file.h"
#include "toolkit/picture_writer.h"

#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <vector>

using namespace tw_test;

namespace {

class PictureWriterTest : public TempDirTest {};

// Runs of random length (often longer than one run code holds) and random values below limit.
std::vector<uint16_t> random_picture(int rows, int cols, uint32_t limit, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint16_t> px(static_cast<size_t>(rows) * cols);
    size_t i = 0;
    while (i < px.size()) {
        const uint16_t v = static_cast<uint16_t>(rng() % (limit + 1));
        size_t len = 1 + rng() % (rng() % 4 == 0 ? 600 : 20);
        while (len-- && i < px.size()) px[i++] = v;
    }
    return px;
}

// Reads every row back through both readers: straight from the file and from memory.
void expect_reads_back(const char *path, int rows, int cols, const std::vector<uint16_t> &px)
{
    FILE *fp = std::fopen(path, "rb");
    ASSERT_NE(fp, nullptr);
    int r = -1, c = -1;
    KVgetfilepictspecs(fp, &r, &c);
    EXPECT_EQ(r, rows);
    EXPECT_EQ(c, cols);

    std::vector<unsigned char> mem(KVpicmemsize(fp) + 2);
    KVPicture pic;
    ASSERT_EQ(KVinitpic(fp, &pic, mem.data()), 1);

    std::vector<uint16_t> row(cols);
    for (int y = 0; y < rows; y++) {
        const std::vector<uint16_t> want(px.begin() + static_cast<long>(y) * cols,
                                         px.begin() + static_cast<long>(y + 1) * cols);
        KVgetfilepixel(fp, 0, y, row.data(), cols);
        ASSERT_EQ(row, want) << "file, row " << y;
        KVgetpixel(&pic, 0, y, row.data(), cols);
        ASSERT_EQ(row, want) << "memory, row " << y;
        // A stretch starting inside the row.
        const int x = (y * 37) % cols, n = std::min(cols - x, 1 + y % 50);
        std::vector<uint16_t> part(n);
        KVgetfilepixel(fp, x, y, part.data(), n);
        ASSERT_EQ(part, std::vector<uint16_t>(want.begin() + x, want.begin() + x + n)) << "row " << y;
    }
    std::fclose(fp);
}

}  // namespace

TEST_F(PictureWriterTest, RandomPicturesOfEveryCodingReadBack)
{
    const struct {
        uint32_t tag;
        uint32_t limit;
    } cases[] = {{KVRUN4, 15}, {KVRUN8, 255}, {KVRUN12, 4095}, {KVRUN16, 65535}, {0, 3241}};
    unsigned seed = 1;
    for (const auto &tc : cases) {
        for (auto [rows, cols] : {std::pair{1, 1}, std::pair{7, 300}, std::pair{40, 1056}}) {
            SCOPED_TRACE(testing::Message() << std::hex << tc.tag << std::dec << " " << rows << "x" << cols);
            const auto px = random_picture(rows, cols, tc.limit, seed++);
            ASSERT_EQ(KVwritepicture("p.pic", rows, cols, px.data(), tc.tag), 1);
            expect_reads_back("p.pic", rows, cols, px);
        }
    }
}

TEST_F(PictureWriterTest, WritesTheExactLayout)
{
    // One row of 20 pixels of 3 and one of 5 then 15 of 9: runs of 16 + 4, then 5 + 15.
    std::vector<uint16_t> px(40, 3);
    for (int i = 20; i < 25; i++) px[i] = 5;
    for (int i = 25; i < 40; i++) px[i] = 9;
    std::vector<unsigned char> bytes;
    ASSERT_EQ(KVencodepicture(2, 20, px.data(), KVRUN4, &bytes), 1);
    const std::vector<unsigned char> want = {'R', 'U', 'N', 0x84, 2, 0, 20, 0,  // tag, rows, cols
                                             14, 0, 2, 0, 2, 0,                // row table
                                             0x03, 0x43, 0x55, 0xF9};
    EXPECT_EQ(bytes, want);

    ASSERT_EQ(KVencodepicture(1, 300, std::vector<uint16_t>(300, 0x1234).data(), KVRUN16, &bytes), 1);
    const std::vector<unsigned char> want16 = {'R', 'U', 'N', 0x90, 1, 0, 0x2C, 1, 12, 0, 6, 0,
                                               0x00, 0x34, 0x12, 44, 0x34, 0x12};
    EXPECT_EQ(bytes, want16);

    ASSERT_EQ(KVencodepicture(1, 3, std::vector<uint16_t>(3, 5).data(), KVRUN12, &bytes), 1);
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 2, bytes.end()), (std::vector<unsigned char>{0x05, 0x30}));
}

TEST_F(PictureWriterTest, TagZeroChoosesTheSmallestFile)
{
    const struct {
        uint16_t value;
        int run;
        uint32_t tag;
    } cases[] = {
        {15, 3, KVRUN4},     // 4-bit values: one byte a run
        {200, 256, KVRUN8},  // long runs: the 8-bit length wins
        {300, 3, KVRUN12},   // short runs of a 12-bit value: 2 bytes against 3
        {300, 256, KVRUN16}, // long runs of a 12-bit value: one 3-byte code against sixteen
        {4096, 1, KVRUN16},  // only the 16-bit kind holds it
    };
    for (const auto &tc : cases) {
        std::vector<uint16_t> px;
        for (int i = 0; i < 4; i++) px.insert(px.end(), tc.run, static_cast<uint16_t>(i % 2 ? 0 : tc.value));
        std::vector<unsigned char> best, forced;
        ASSERT_EQ(KVencodepicture(1, static_cast<int>(px.size()), px.data(), 0, &best), 1);
        ASSERT_EQ(KVencodepicture(1, static_cast<int>(px.size()), px.data(), tc.tag, &forced), 1);
        EXPECT_EQ(best, forced) << tc.value << " x " << tc.run;
    }
}

TEST_F(PictureWriterTest, RefusesWhatTheFormatCannotHold)
{
    std::vector<unsigned char> bytes;
    const uint16_t v16 = 16, v256 = 256, v4096 = 4096, v0 = 0;
    EXPECT_EQ(KVencodepicture(1, 1, &v16, KVRUN4, &bytes), 0);
    EXPECT_EQ(KVencodepicture(1, 1, &v256, KVRUN8, &bytes), 0);
    EXPECT_EQ(KVencodepicture(1, 1, &v4096, KVRUN12, &bytes), 0);
    EXPECT_EQ(KVencodepicture(1, 1, &v0, 0x12345678, &bytes), 0);
    EXPECT_EQ(KVencodepicture(-1, 1, &v0, KVRUN8, &bytes), 0);
    EXPECT_EQ(KVencodepicture(1, 65536, std::vector<uint16_t>(65536).data(), KVRUN8, &bytes), 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(KVencodepicture(1, 65535, std::vector<uint16_t>(65535).data(), KVRUN8, &bytes), 1);

    // Row table entries are signed 16-bit: row 0's offset and every row length below 32768.
    EXPECT_EQ(KVencodepicture(16378, 1, std::vector<uint16_t>(16378).data(), KVRUN4, &bytes), 1);
    EXPECT_EQ(KVencodepicture(16379, 1, std::vector<uint16_t>(16379).data(), KVRUN4, &bytes), 0);
    std::vector<uint16_t> alternating(32768);
    for (size_t i = 0; i < alternating.size(); i++) alternating[i] = i % 2;
    EXPECT_EQ(KVencodepicture(1, 32767, alternating.data(), KVRUN4, &bytes), 1);
    EXPECT_EQ(KVencodepicture(1, 32768, alternating.data(), KVRUN4, &bytes), 0);
    // With tag 0 another coding may still hold it: the 8-bit kind fails too (2 bytes a pixel).
    EXPECT_EQ(KVencodepicture(1, 32768, alternating.data(), 0, &bytes), 0);
}

TEST_F(PictureWriterTest, WriteFailuresReportZero)
{
    const uint16_t v = 1;
    EXPECT_EQ(KVwritepicture("no/such/dir/p.pic", 1, 1, &v, KVRUN4), 0);
    EXPECT_EQ(KVwritepicture("p.pic", 1, 1, &v, 0x1), 0);
    EXPECT_FALSE(file_exists("p.pic"));
    struct stat st;
    if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        EXPECT_EQ(KVwritepicture("/dev/full", 1, 1, &v, KVRUN4), 0);
        EXPECT_TRUE(file_exists("/dev/full"));  // a device is never removed
    }
}
