// Pictures drawn into the current window, from the file and from memory.
#include "toolkit_fixture.h"

#include "toolkit/log.h"
#include "toolkit/picture_file.h"
#include "toolkit/picture_writer.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

using namespace tw_test;

namespace {

constexpr int Rows = 6, Cols = 20;

// Runs of different lengths, values 0..15 so that every coding can hold them.
int value(int x, int y) { return ((x / 3) * 5 + y * 7) % 16; }

std::vector<uint16_t> pixels()
{
    std::vector<uint16_t> px;
    for (int y = 0; y < Rows; y++)
        for (int x = 0; x < Cols; x++) px.push_back(static_cast<uint16_t>(value(x, y)));
    return px;
}

int plus_one(int v) { return v + 257; }  // low 8 bits: v + 1

std::vector<std::tuple<int, int, int, int>> ScaledCalls;
int scaled(int v, int col, int row, int repeat)
{
    ScaledCalls.emplace_back(v, col, row, repeat);
    return v + 2;
}

class PictureDrawingTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        init();
        KVsetcurrentnamedwindow("root");
        KVsetcolor(C_PEACH);
        KVPfill_rect(0, 0, 640, 480);
        ScaledCalls.clear();
    }
    void TearDown() override
    {
        if (fp_) std::fclose(fp_);
        ToolkitTest::TearDown();
    }
    FILE *open_bytes(const std::vector<unsigned char> &b)
    {
        if (fp_) std::fclose(fp_);
        write_file("t.pic", std::string(b.begin(), b.end()));
        fp_ = std::fopen("t.pic", "rb");
        return fp_;
    }
    FILE *open_picture(uint32_t tag)
    {
        const auto px = pixels();
        std::vector<unsigned char> b;
        EXPECT_EQ(KVencodepicture(Rows, Cols, px.data(), tag, &b), 1);
        return open_bytes(b);
    }
    FILE *fp_ = nullptr;
};

}  // namespace

TEST_F(PictureDrawingTest, FileDrawingOfEveryCoding)
{
    for (uint32_t tag : {KVRUN4, KVRUN8, KVRUN12, KVRUN16}) {
        SCOPED_TRACE(tag);
        KVsetcolor(C_PEACH);
        KVPfill_rect(0, 0, 100, 100);
        open_picture(tag);
        // ht 10 is cut to the 4 rows left below row 2.
        EXPECT_EQ(KVwdrawfilepict(fp_, 10, 20, 12, 10, 3, 2, nullptr), 1);
        for (int j = 0; j < 5; j++)
            for (int i = -1; i <= 12; i++) {
                const bool inside = j < 4 && i >= 0 && i < 12;
                ASSERT_EQ(KVPget_pixel(10 + i, 20 + j), inside ? value(3 + i, 2 + j) : C_PEACH) << i << "," << j;
            }
    }

    // Through a colour function (low 8 bits kept); columns past the picture are 255.
    open_picture(KVRUN8);
    KVwdrawfilepict(fp_, 50, 50, 10, 1, 15, 0, plus_one);
    for (int i = 0; i < 10; i++) EXPECT_EQ(KVPget_pixel(50 + i, 50), i < 5 ? value(15 + i, 0) + 1 : 255) << i;
}

TEST_F(PictureDrawingTest, MemoryDrawingEnlarges)
{
    open_picture(KVRUN12);
    std::vector<unsigned char> mem(KVpicmemsize(fp_) + 2);
    KVPicture pic;
    ASSERT_EQ(KVinitpic(fp_, &pic, mem.data()), 1);

    // Scale 3 from (16, 4): 2 picture rows left, so 6 output rows of the 20 asked for.
    EXPECT_EQ(KVwdrawpict(&pic, 30, 40, 20, 20, 16, 4, 3, scaled), 1);
    for (int j = 0; j < 7; j++)
        for (int i = 0; i < 20; i++) {
            const int px = 16 + i / 3;  // picture column; 20 and beyond are past the row
            const int want = j >= 6 ? C_PEACH : px < Cols ? value(px, 4 + j / 3) + 2 : (0xFFFF + 2) & 0xFF;
            ASSERT_EQ(KVPget_pixel(30 + i, 40 + j), want) << i << "," << j;
        }
    ASSERT_EQ(ScaledCalls.size(), 6u * 20u);
    EXPECT_EQ(ScaledCalls[20 * 4 + 7], std::make_tuple(value(18, 5), 7, 1, 1));

    // Without a function, the low 8 bits; scale 1 draws the picture as it is.
    KVwdrawpict(&pic, 0, 100, Cols, Rows, 0, 0, 1, nullptr);
    for (int y = 0; y < Rows; y++)
        for (int x = 0; x < Cols; x++) ASSERT_EQ(KVPget_pixel(x, 100 + y), value(x, y));
}

TEST_F(PictureDrawingTest, BadRequestsAndBadPictures)
{
    open_picture(KVRUN8);
    KVPicture pic;
    std::vector<unsigned char> mem(KVpicmemsize(fp_) + 2);
    ASSERT_EQ(KVinitpic(fp_, &pic, mem.data()), 1);
    // Offsets past the picture draw nothing; a width past the row buffer is cut.
    EXPECT_EQ(KVwdrawfilepict(fp_, 0, 0, 5, 5, Cols + 1, 0, nullptr), 0);
    EXPECT_EQ(KVwdrawfilepict(fp_, 0, 0, 5, 5, 0, Rows + 1, nullptr), 0);
    EXPECT_EQ(KVwdrawpict(&pic, 0, 0, 5, 5, 0, Rows + 1, 2, nullptr), 0);
    EXPECT_EQ(KVwdrawpict(&pic, 0, 0, 5, 5, -1, 0, 2, nullptr), 0);
    EXPECT_EQ(KVPget_pixel(0, 0), C_PEACH);
    EXPECT_EQ(KVwdrawfilepict(fp_, 0, 0, 5000, 1, 10, 0, nullptr), 1);
    EXPECT_EQ(KVPget_pixel(629, 0), 255);
    EXPECT_EQ(KVPget_pixel(630, 0), C_PEACH);

    auto header = [](uint32_t tag, int rows, int cols, std::vector<int> table, std::vector<unsigned char> data) {
        std::vector<unsigned char> b;
        for (int i = 0; i < 4; i++) b.push_back(static_cast<unsigned char>(tag >> (8 * i)));
        for (int v : {rows, cols}) b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
        for (int v : table) b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    // Data ending inside row 0, and a row table pointing before the file: background (0).
    auto zero_is_green = [](int v) { return v == 0 ? static_cast<int>(C_GREEN) : v; };
    open_bytes(header(KVRUN8, 2, 4, {14, 2, 2}, {0x02, 0x05}));
    KVwdrawfilepict(fp_, 0, 200, 4, 2, 0, 0, zero_is_green);
    EXPECT_EQ(grab(0, 200, 4, 2), (std::vector<unsigned char>{5, 5, C_GREEN, C_GREEN, C_GREEN, C_GREEN, C_GREEN, C_GREEN}));
    open_bytes(header(KVRUN8, 2, 4, {-500, 2, 2}, {0x04, 0x05, 0x04, 0x06}));
    KVwdrawfilepict(fp_, 0, 210, 4, 1, 0, 1, zero_is_green);
    EXPECT_EQ(grab(0, 210, 4, 1), (std::vector<unsigned char>(4, C_GREEN)));

    // Too wide a picture, or an unknown tag, is fatal.
    open_bytes(header(KVRUN8, 1, 700, {12, 6}, {0, 1, 0, 1, 188, 1}));
    EXPECT_TRUE(runs_fatal([&] { KVwdrawfilepict(fp_, 0, 0, 5, 1, 0, 0, nullptr); }));
    EXPECT_NE(error_log().find("Too many columns (700) for picture\n"), std::string::npos);
    KVreset_logs();
    open_bytes(header(0x12345678, 1, 4, {12, 2}, {0x04, 0x01}));
    EXPECT_TRUE(runs_fatal([&] { KVwdrawfilepict(fp_, 0, 0, 5, 1, 0, 0, nullptr); }));
    EXPECT_NE(error_log().find("Unknown tag type (12345678)\n"), std::string::npos);
}
