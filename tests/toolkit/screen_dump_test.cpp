#include "test_support.h"

#include "toolkit/screen_dump.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace tw_test;

class DumpNameTest : public TempDirTest {};

TEST_F(DumpNameTest, ExtensionsByKind)
{
    EXPECT_EQ(dump_extension(0), nullptr);
    EXPECT_STREQ(dump_extension(1), ".bmp");
    EXPECT_STREQ(dump_extension(2), ".ps");
    EXPECT_STREQ(dump_extension(3), ".ps");
    EXPECT_STREQ(dump_extension(4), ".gif");
    EXPECT_EQ(dump_extension(5), nullptr);
    EXPECT_EQ(dump_extension(-1), nullptr);
}

TEST_F(DumpNameTest, TenDumpsInACleanDirectoryTake00To09)
{
    for (int n = 0; n < 10; n++) {
        char name[81] = "";
        ASSERT_EQ(find_dump_name("tarnwk", ".bmp", name), 1);
        char want[81];
        std::snprintf(want, sizeof want, "tarnwk%02d.bmp", n);
        EXPECT_STREQ(name, want);
        write_file(name, "x");
    }
}

TEST_F(DumpNameTest, TakenNamesAreSkippedPerExtension)
{
    write_file("tarnwk00.bmp", "");
    write_file("tarnwk01.bmp", "");
    write_file("tarnwk02.ps", "");
    std::filesystem::create_directory("tarnwk02.gif");  // any entry counts, even a directory
    char name[81];
    ASSERT_EQ(find_dump_name("tarnwk", ".bmp", name), 1);
    EXPECT_STREQ(name, "tarnwk02.bmp");
    ASSERT_EQ(find_dump_name("tarnwk", ".ps", name), 1);
    EXPECT_STREQ(name, "tarnwk00.ps");
    ASSERT_EQ(find_dump_name("tarnwk", ".gif", name), 1);
    EXPECT_STREQ(name, "tarnwk00.gif");
    write_file("tarnwk00.gif", "");
    ASSERT_EQ(find_dump_name("tarnwk", ".gif", name), 1);
    EXPECT_STREQ(name, "tarnwk01.gif");

    // A file we may not read, or a dangling link, still names something: never overwritten.
    write_file("tarnwk02.bmp", "");
    std::filesystem::permissions("tarnwk02.bmp", std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("missing-target", "tarnwk03.bmp");
    ASSERT_EQ(find_dump_name("tarnwk", ".bmp", name), 1);
    EXPECT_STREQ(name, "tarnwk04.bmp");
}

TEST_F(DumpNameTest, AllHundredTakenOrNoRoomFails)
{
    for (int n = 0; n < 100; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "tarnwk%02d.ps", n);
        write_file(name, "");
    }
    char name[81] = "unchanged";
    EXPECT_EQ(find_dump_name("tarnwk", ".ps", name), 0);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(find_dump_name("tarnwk", ".bmp", name), 1);

    const std::string long_base(76, 'a');  // 76 + 2 + 4 > 80
    EXPECT_EQ(find_dump_name(long_base.c_str(), ".bmp", name), 0);
    EXPECT_EQ(find_dump_name(long_base.substr(2).c_str(), ".bmp", name), 1);
}
