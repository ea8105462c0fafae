#include "test_support.h"

#include "external_readers.h"
#include "screen_fixture.h"
#include "toolkit/file_handle.h"
#include "toolkit/drawing.h"
#include "toolkit/gif_writer.h"
#include "toolkit/log.h"
#include "toolkit/screen_dump.h"
#include "toolkit_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace tw_test;
using tw_readers::have;
using tw_readers::run;

class DumpNameTest : public TempDirTest {};

TEST_F(DumpNameTest, ExtensionsByKind)
{
    EXPECT_EQ(dump_extension(0), nullptr);
    EXPECT_STREQ(dump_extension(1), ".bmp");
    EXPECT_STREQ(dump_extension(2), ".ps");
    EXPECT_STREQ(dump_extension(3), ".ps");
    EXPECT_STREQ(dump_extension(4), ".gif");
    EXPECT_STREQ(dump_extension(5), ".png");
    EXPECT_EQ(dump_extension(6), nullptr);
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
        // The search goes by what exists on disk, so each name has to be created before the next
        // call; without this write every pass would get tarnwk00.bmp again.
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
    // The lowest free number wins and each extension counts alone: 00 and 01 are taken for .bmp,
    // and tarnwk02.ps does not block tarnwk02.bmp. For .ps only 02 is taken, so the answer there
    // is 00, not 03.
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
    // With write permission only, a probe that opens the file for reading would fail for an
    // ordinary user and take the name as free. The link in the next line does the same to a probe
    // that follows links, as its target does not exist.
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
    // Two digits end at 99, so a hundred files exhaust the extension. The call then returns 0 and
    // must not touch the caller's buffer, while .bmp still has all its numbers.
    EXPECT_EQ(find_dump_name("tarnwk", ".ps", name), 0);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(find_dump_name("tarnwk", ".bmp", name), 1);

    const std::string long_base(76, 'a');  // 76 + 2 + 4 > 80
    EXPECT_EQ(find_dump_name(long_base.c_str(), ".bmp", name), 0);
    // Dropping two characters leaves 74 + 2 + 4 = 80, the longest name that fits an 81-byte buffer
    // with its terminator.
    EXPECT_EQ(find_dump_name(long_base.substr(2).c_str(), ".bmp", name), 1);
}

// ---- whole dumps of the framebuffer ------------------------------------------------------------

namespace {

using Bytes = std::vector<unsigned char>;

// Fixture for dumps of a live screen: it paints the picture, counts redraws and converts palette
// indexes to the RGB bytes that a decoder should return.
class DumpTest : public ToolkitTest {
protected:
    // The toolkit with a redraw function that only records its calls, so that the progress
    // marks stay on the screen to be seen.
    void init_recording_redraw() { init(std::string(TestInterface) + "REDRAWFUNC(Redraw)\n"); }

    // The test screen (a map, a graph, buttons and text) painted into the framebuffer.
    Bytes paint()
    {
        const auto px = tw_fixture::screen();
        // The clip rectangle is opened to the whole screen so that no row is cut to the current
        // window; setting the current window again afterwards undoes that. The pixels are read
        // back from the framebuffer, so later comparisons use what is really on the screen.
        KVPset_clip_rect(0, 0, 640, 480);
        for (int y = 0; y < 480; y++) KVPfastrow(0, y, &px[static_cast<size_t>(y) * 640], 640);
        KVPsetcurrentwindow(InfState.cw);
        return grab(0, 0, 640, 480);
    }

    int redraws() const
    {
        // A search limited to position 0 matches only entries that begin with "Redraw". The count
        // covers the calls since Calls was last cleared.
        int n = 0;
        for (const auto &c : Calls) n += c.rfind("Redraw", 0) == 0;
        return n;
    }

    // RGB of the screen through the interface palette, each 6-bit component scaled by f.
    static Bytes rgb_of(const Bytes &screen, int (*f)(int))
    {
        // Each pixel is an index into a table of three-byte entries: index 2 reads components 6, 7
        // and 8.
        Bytes rgb;
        for (unsigned char v : screen)
            for (int k = 0; k < 3; k++) rgb.push_back(static_cast<unsigned char>(f(Interface_Palette[3 * v + k])));
        return rgb;
    }
};

// The formats widen 6-bit components differently, so each comparison needs its own scaling: 63
// becomes 252 here but 255 in to8bit, and 32 becomes 128 here but 129 there.
int times4(int v) { return 4 * v; }
int to8bit(int v) { return v * 255 / 63; }

// Ghostscript's rendering of an EPS dump, screen pixels in screen order (the page is
// landscape: screen pixel (x, y) is page column 66 + y, row 715 - x).
Bytes render_ps(const std::string &file, int *rc)
{
    int width = 0;
    const std::string page = tw_readers::render_letter_page(file, &width, rc);
    // An empty result can't equal the expected pixels, so a failed rendering shows up as a failed
    // comparison, and the fixed row length of 612 below is not applied to a page of another width.
    if (page.empty() || width != 612) return {};
    Bytes out;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // Three bytes per page pixel. Screen pixel (0, 0) is read from column 66, row 715, and
            // (639, 479) from column 545, row 76.
            const size_t at = 3 * (static_cast<size_t>(715 - x) * 612 + 66 + y);
            out.insert(out.end(), page.begin() + at, page.begin() + at + 3);
        }
    return out;
}

}  // namespace

TEST_F(DumpTest, DumpsDecodeToTheFramebuffer)
{
    init_recording_redraw();
    // Each dump of the painted screen (the recording redraw leaves the marks of a dump on
    // the screen, so it is painted again before the next).
    const struct {
        int kind;
        const char *name;
    } dumps[] = {{1, "tarnwk00.bmp"}, {4, "tarnwk00.gif"}, {3, "tarnwk00.ps"}, {2, "tarnwk01.ps"},
                 {5, "tarnwk00.png"}};
    Bytes screen;
    for (const auto &d : dumps) {
        screen = paint();
        char name[81] = "tarnwk";
        ASSERT_EQ(KVdumpscreen(name, d.kind), 1);
        EXPECT_STREQ(name, d.name);
    }
    EXPECT_EQ(redraws(), 5);

    int rc = -1;
    if (have("convert")) {
        const std::string bmp = run("convert bmp:tarnwk00.bmp -depth 8 rgb:-", &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(Bytes(bmp.begin(), bmp.end()) == rgb_of(screen, times4)) << "BMP";
        const std::string gif = run("convert gif:tarnwk00.gif -depth 8 rgb:-", &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(Bytes(gif.begin(), gif.end()) == rgb_of(screen, to8bit)) << "GIF";
        // The PNG holds the very colours of the BMP, pixel for pixel.
        const std::string png = run("convert png:tarnwk00.png -depth 8 rgb:-", &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(png == bmp) << "PNG";
        EXPECT_EQ(run("identify -format '%m %w %h' tarnwk00.png", &rc), "PNG 640 480");
    }
    if (have("gif2rgb")) {
        run("gif2rgb -1 -o t.rgb tarnwk00.gif", &rc);
        const std::string gif = read_file("t.rgb");
        EXPECT_TRUE(Bytes(gif.begin(), gif.end()) == rgb_of(screen, to8bit)) << "GIF, giflib";
    }
    if (!have("gs")) GTEST_SKIP() << "Ghostscript not installed";
    EXPECT_TRUE(render_ps("tarnwk00.ps", &rc) == rgb_of(screen, times4)) << "colour PostScript";
    EXPECT_EQ(rc, 0);
    Bytes grey;
    for (unsigned char v : screen) {
        const int r = 4 * Interface_Palette[3 * v], g = 4 * Interface_Palette[3 * v + 1], b = 4 * Interface_Palette[3 * v + 2];
        const auto i = static_cast<unsigned char>((31 * r + 50 * g + 18 * b) / 100);
        grey.insert(grey.end(), {i, i, i});
    }
    EXPECT_TRUE(render_ps("tarnwk01.ps", &rc) == grey) << "grey PostScript";
}

TEST_F(DumpTest, ProgressMarksThenStateRestoredAndRedrawn)
{
    init_recording_redraw();
    for (int kind : {1, 2, 4, 5}) {
        SCOPED_TRACE(kind);
        KVPset_clip_rect(0, 0, 640, 480);
        KVsetcolor(C_BLACK);
        KVPfill_rect(0, 0, 640, 480);
        KVsetcurrentnamedwindow("Panel");
        KVsetcolor(C_RED);
        Calls.clear();
        char name[81] = "tarnwk";
        ASSERT_EQ(KVdumpscreen(name, kind), 1);

        EXPECT_EQ(redraws(), 1);
        EXPECT_EQ(KVgetcolor(), C_RED);
        char win[81];
        EXPECT_STREQ(KVgetcurrentwindowname(win), "Panel");
        // Five white pixels at the left edge of every row read and four at the right (the fifth
        // is x 640, off the screen); the GIF writer marks a row when it reads the next, so its
        // last row stays unmarked.
        const int marked = kind == 4 ? 479 : 480;
        for (int y = 0; y < 480; y++) {
            const int mark = y < marked ? C_WHITE : C_BLACK;
            const Bytes want = {static_cast<unsigned char>(mark), static_cast<unsigned char>(mark),
                                static_cast<unsigned char>(mark), static_cast<unsigned char>(mark),
                                static_cast<unsigned char>(mark), C_BLACK};
            ASSERT_EQ(grab(0, y, 6, 1), want) << y;
            ASSERT_EQ(grab(635, y, 5, 1), Bytes(want.rbegin(), want.rend() - 1)) << y;
        }
        // The marks never reach the file: the rows were read before being marked.
        if (kind == 1) {
            const std::string f = read_file(name);
            EXPECT_EQ(f.find_first_not_of('\0', 118), std::string::npos);
        }
    }
}

TEST_F(DumpTest, DefaultRedrawRemovesTheMarks)
{
    init();
    KVdrawnamedwindow("root", NOBSTORE, 0);
    // Taken after the window is drawn and before the dump, so equality afterwards requires the
    // dump itself to have repainted the marked edges.
    const Bytes before = grab(0, 0, 640, 480);
    char name[81] = "tarnwk";
    ASSERT_EQ(KVdumpscreen(name, 4), 1);
    EXPECT_TRUE(grab(0, 0, 640, 480) == before);
}

TEST_F(DumpTest, TenDumpsThenAFullDirectory)
{
    init_recording_redraw();
    for (int n = 0; n < 10; n++) {
        char name[81] = "tarnwk";
        ASSERT_EQ(KVdumpscreen(name, 3), 1);
        char want[81];
        std::snprintf(want, sizeof want, "tarnwk%02d.ps", n);
        EXPECT_STREQ(name, want);
        EXPECT_TRUE(file_exists(want));
    }
    for (int n = 0; n < 100; n++) {
        char taken[32];
        std::snprintf(taken, sizeof taken, "tarnwk%02d.gif", n);
        write_file(taken, "");
    }
    // Forgets the ten redraws of the successful dumps, so that the zero expected below speaks for
    // the failed one alone.
    Calls.clear();
    char name[81] = "tarnwk";
    EXPECT_EQ(KVdumpscreen(name, 4), 0);
    EXPECT_STREQ(name, "tarnwk");
    EXPECT_EQ(read_file("tarnwk00.gif"), "");
    EXPECT_NE(error_log().find("Error:  Screen not copied to output file.\n"), std::string::npos);
    EXPECT_EQ(redraws(), 0) << "nothing was read, so nothing to redraw";
}

TEST_F(DumpTest, BadKindsAndUnopenableFiles)
{
    init_recording_redraw();
    for (int kind : {0, 6}) {
        KVreset_logs();
        char name[81] = "tarnwk";
        EXPECT_EQ(KVdumpscreen(name, kind), 0);
        EXPECT_NE(error_log().find("Invalid screen save file type.\n"), std::string::npos);
    }
    for (int kind : {1, 4, 5}) {
        KVreset_logs();
        char name[81] = "nodir/tarnwk";
        EXPECT_EQ(KVdumpscreen(name, kind), 0);
        const std::string want = std::string("Cannot open graphics output file |nodir/tarnwk00") +
                                 dump_extension(kind) + "|.\n";
        EXPECT_NE(error_log().find(want), std::string::npos);
        EXPECT_NE(error_log().find("Error:  Screen not copied to output file.\n"), std::string::npos);
    }
    for (const auto &e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().rfind("tarnwk", 0), std::string::npos) << e.path();
}

TEST_F(DumpTest, FailedWritersStillRestoreAndRedraw)
{
    init_recording_redraw();
    KVsetcurrentnamedwindow("Panel");
    KVsetcolor(C_RED);
    paint();  // enough data that the GIF writer meets the full device before closing
    char buf[30];
    FILE *f = fmemopen(buf, sizeof buf, "w");
    setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(KVPscreen_to_bmp(f), 0);
    std::fclose(f);
    EXPECT_NE(error_log().find("Error writing Bit Map Info Header to file.\n"), std::string::npos);

    if (file_exists("/dev/full")) {
        FileHandle full = open_file("/dev/full", "wb");
        ASSERT_EQ(GIF_Create(full.get(), 640, 480, 16, 6), KVGIF_OK);  // the header is still buffered
        EXPECT_EQ(KVPscreen_to_gif(), 0);
        EXPECT_NE(error_log().find("Error compressing GIF file.\n"), std::string::npos);
        EXPECT_EQ(redraws(), 2);
    }
    EXPECT_EQ(KVgetcolor(), C_RED);
    char win[81];
    EXPECT_STREQ(KVgetcurrentwindowname(win), "Panel");
}
