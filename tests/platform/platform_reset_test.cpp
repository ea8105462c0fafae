// KVPreset_platform between sessions of one process: whatever the last session left (pen,
// clip, font, palette, off-screen copies, queued input, clock, scale, counts), the next one
// starts as the first did.
#include "platform/platform_internal.h"
#include "platform_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Everything of the platform a program can see, read without opening the system.
struct Seen {
    int color, linesize, font, pending, headless, scale, bells, presents;
    unsigned long clock, timer;
    std::string offered, script_error;
    bool palette_made;
    std::vector<unsigned char> rgb, frame;

    bool operator==(const Seen &o) const
    {
        return color == o.color && linesize == o.linesize && font == o.font &&
               pending == o.pending && headless == o.headless && scale == o.scale &&
               bells == o.bells && presents == o.presents && clock == o.clock &&
               timer == o.timer && offered == o.offered && script_error == o.script_error &&
               palette_made == o.palette_made && rgb == o.rgb && frame == o.frame;
    }
};

Seen seen()
{
    Seen s;
    s.color = KVgetcolor();
    s.linesize = KVPgetlinesize();
    s.font = KVPgetfont();
    s.pending = KVPpending_input();
    s.headless = KVPis_headless();
    s.scale = KVPwindow_scale();
    s.bells = KVPbell_count();
    s.presents = KVPpresent_count();
    s.clock = KVPclock();
    s.timer = KVPread_timer();
    s.offered = KVPoffered_file();
    s.script_error = KVPscript_error();
    s.palette_made = twp::Palette.made;
    for (int i = 0; i < 256; i++) {
        unsigned char c[3];
        KVPget_rgb(i, c);
        s.rgb.insert(s.rgb.end(), c, c + 3);
    }
    s.frame.assign(&twp::Frame[0][0], &twp::Frame[0][0] + sizeof twp::Frame);
    return s;
}

int ScaleCalls = 0;

// A session that changes every part of the platform and ends half-way: the slot holds a
// copy, input is still queued and the pen is in XOR mode inside a small clip.
void leave_a_session_behind()
{
    KVPset_headless(1);
    KVPinit_system("test");
    tw_test::init_palette16();
    KVPinit_bstore(2, 40, 40);
    KVsetcolor(9);
    KVPfill_rect(0, 0, 640, 480);
    KVPto_bstore(2, 0, 0, 40, 40);
    KVsetcolor(5);
    KVsetlinesize(3);
    KVsetfont(LARGE);
    KVPset_clip_rect(100, 100, 20, 20);
    KVPxormode(1);
    KVPpresent();
    KVbell();
    KVPoffer_file("dump.png");
    KVPadvance_clock(1234);
    KVPstart_timer();
    KVPadvance_clock(50);
    KVPset_window_scale(3);
    KVPset_scale_handler([](int) { ScaleCalls++; });
    KVPpush_ticks(7);
    KVPpush_key('a');
    KVPpush_script("wiggle\n");  // refused: the error stays to be read
}

}  // namespace

TEST(PlatformReset, TheNextSessionStartsAsTheFirstDid)
{
    KVPreset_platform();
    const Seen first = seen();
    leave_a_session_behind();
    ASSERT_FALSE(seen() == first);
    KVPreset_platform();
    EXPECT_TRUE(seen() == first);

    // Opened again, the surface draws everywhere in plain mode, the slot holds nothing to
    // put back, the first event is the expose and nothing of the old input follows.
    KVPset_headless(1);
    KVPinit_system("test");
    tw_test::init_palette16();
    KVsetcolor(3);
    KVPfill_rect(0, 0, 640, 480);
    KVPfill_rect(0, 0, 640, 480);
    EXPECT_EQ(KVPget_pixel(0, 0), 3);
    EXPECT_EQ(KVPget_pixel(110, 110), 3);
    EXPECT_EQ(KVPget_pixel(639, 479), 3);
    EXPECT_EQ(KVPfrom_bstore(2, 0, 0), 1);
    EXPECT_EQ(KVPget_pixel(0, 0), 3);
    KVEvent ev{};
    KVPnext_event(&ev);
    EXPECT_EQ(ev.type, EV_EXPOSE);
    EXPECT_EQ(KVPpending_input(), 0);
    // The last session's scale handler is not told of a step.
    ASSERT_EQ(twp::stepped_scale(1, 4000, 4000), 2);
    EXPECT_EQ(ScaleCalls, 0);
    KVPreset_platform();
}

TEST(PlatformReset, ThePaletteShownIsNewAfterAReset)
{
    // A window keeps the colours of the palette version it showed last; a reset that gave
    // the default palette an old version would leave the last session's colours on it.
    KVPreset_platform();
    KVPset_headless(1);
    KVPinit_system("test");
    tw_test::init_palette16();
    const unsigned shown = twp::Palette.version;
    KVPreset_platform();
    EXPECT_GT(twp::Palette.version, shown);
}
