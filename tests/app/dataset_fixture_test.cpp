// The generated database matrices follow the layout the readers expect.
#include "dataset_fixture.h"
#include "test_support.h"

#include <cstdint>
#include <string>

using namespace tw_test;

namespace {

// Writes a small matrix file through the fixture, then picks single cells out of its raw bytes to
// pin row order, cell size and byte order.
class DatasetFixtureTest : public TempDirTest {};

int32_t int_at(const std::string &bytes, size_t offset)
{
    uint32_t v = 0;
    for (int b = 0; b < 4; b++) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + b])) << (8 * b);
    return static_cast<int32_t>(v);
}

TEST_F(DatasetFixtureTest, TwbRowsAreCountiesThenFiftySevenStateSlots)
{
    DatasetSpec spec = small_dataset(3, 4, 2, 3);
    write_twb(spec, 1, [](int row, int stat) { return row == 14 ? TWB_MISSING : row * 100 + stat; });
    std::string bytes = read_file("dbase/health.twb");
    ASSERT_EQ(bytes.size(), static_cast<size_t>((12 + 57) * 3 * 4));
    EXPECT_EQ(state_row(spec, 2), 14);
    EXPECT_EQ(int_at(bytes, 4 * (3 * 5 + 2)), 502);  // county 5, statistic 2
    EXPECT_EQ(int_at(bytes, 4 * (3 * 14 + 0)), TWB_MISSING);
    // Twelve county rows fill 0 to 11, so slot 56 is row 12 + 56 = 68, and 68 * 100 + 1 gives
    // 6801.
    EXPECT_EQ(int_at(bytes, 4 * (3 * 68 + 1)), 6801);  // state slot 56
}

}  // namespace
