// The window's whole-number scale: the choice at start from the display's usable size, the
// steps of Control-plus and Control-minus, and shown positions mapped back to the surface.
// (The window itself at x2 is tested under Xvfb, tests/scripts/window_scale.sh.)
#include "platform/platform_internal.h"
#include "platform_fixture.h"

#include <vector>

using tw_test::PlatformTest;

namespace {

class WindowScale : public PlatformTest {};

std::vector<int> Told;
void tell(int scale) { Told.push_back(scale); }

TEST_F(WindowScale, TheStartScaleFitsTheDisplayWithRoomToSpare)
{
    const struct {
        int requested, wd, ht, want;
    } cases[] = {
        {0, 640, 480, 1},     // a display no larger than the window
        {0, 1366, 768, 1},    // x2 is taller than a laptop's screen
        {0, 1920, 1080, 2},
        {0, 2000, 1500, 2},   // x3 would fit, but without its margin
        {0, 2560, 1440, 2},
        {0, 3840, 2160, 4},
        {3, 3840, 2160, 3},   // a remembered scale is kept while it fits
        {3, 1920, 1080, 2},   // and shrinks on a smaller display
        {2, 1280, 960, 2},    // fitting exactly is enough for a scale asked for
        {5, 600, 400, 1},     // never below 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " on " + std::to_string(c.wd) + "x" + std::to_string(c.ht));
        KVPset_window_scale(c.requested);
        EXPECT_EQ(twp::start_scale(c.wd, c.ht), c.want);
        EXPECT_EQ(KVPwindow_scale(), c.want);
    }
}

TEST_F(WindowScale, StepsStayWithinWhatFitsAndAreTold)
{
    Told.clear();
    KVPset_scale_handler(tell);
    KVPset_window_scale(1);
    twp::start_scale(1920, 1080);
    EXPECT_EQ(twp::stepped_scale(-1, 1920, 1080), 0) << "no scale below 1";
    EXPECT_EQ(twp::stepped_scale(1, 1920, 1080), 2);
    EXPECT_EQ(twp::stepped_scale(1, 1920, 1080), 0) << "x3 does not fit 1080 rows";
    EXPECT_EQ(twp::stepped_scale(-1, 1920, 1080), 1);
    EXPECT_EQ(Told, (std::vector<int>{2, 1}));
    EXPECT_EQ(KVPwindow_scale(), 1);
}

TEST_F(WindowScale, ShownPositionsMapBackToTheirSurfacePixel)
{
    KVPset_window_scale(3);
    twp::start_scale(3840, 2160);
    // Every shown pixel of a 3x3 square is its surface pixel; beyond the left edge the
    // positions round down, so a drag held there stays off the surface.
    const int cases[][2] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {1917, 639}, {1919, 639}, {-1, -1}, {-3, -1}, {-4, -2}};
    for (const auto &c : cases) EXPECT_EQ(twp::to_surface(c[0]), c[1]) << c[0];
    // Headless nothing is shown at a scale: a fresh platform starts at 1.
    KVPreset_platform();
    EXPECT_EQ(KVPwindow_scale(), 1);
    EXPECT_EQ(twp::to_surface(7), 7);
}

}  // namespace
