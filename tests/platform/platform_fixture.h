// Fixture of the platform tests: a fresh headless platform with a 16-colour palette,
// fatal errors reported through the error log (so tw_test::runs_fatal sees them), and a
// quit handler that throws instead of ending the test.
#pragma once

#include "platform/platform.h"
#include "test_support.h"
#include "toolkit/log.h"

#include <string>

namespace tw_test {

struct QuitCalled {};

inline void fatal_to_log(const char *message) { KVelog(-1, "%s", message); }
inline void quit_throws() { throw QuitCalled{}; }

// 16 grey-ish colours whose 6-bit components are 4 x index.
inline void init_palette16()
{
    unsigned char pal[16 * 3];
    for (int i = 0; i < 16 * 3; i++) pal[i] = static_cast<unsigned char>(4 * (i / 3));
    KVPinit_palette(pal, 16);
}

class PlatformTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        KVPreset_platform();
        KVPset_headless(1);
        KVPset_fatal_handler(fatal_to_log);
        KVPset_quit_handler(quit_throws);
        KVPinit_system("test");
        init_palette16();
    }
    void TearDown() override
    {
        KVPreset_platform();
        TempDirTest::TearDown();
    }

    // The pixels of a region as text, one row a line: '.' for index 0, else the index
    // in hex; failures then show the picture.
    static std::string region(int x0, int y0, int w, int h)
    {
        std::string s;
        for (int y = y0; y < y0 + h; y++) {
            for (int x = x0; x < x0 + w; x++) {
                int v = KVPget_pixel(x, y);
                s += v == 0 ? '.' : "0123456789abcdef"[v & 15];
            }
            s += '\n';
        }
        return s;
    }

    // Number of pixels of the surface that hold index v.
    static int count(int v)
    {
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) n += KVPget_pixel(x, y) == v;
        return n;
    }

    static void clear(int v = 0)
    {
        KVPset_clip_rect(0, 0, 640, 480);
        int saved = KVgetcolor(), width = KVPgetlinesize();
        KVsetcolor(v);
        KVsetlinesize(1);
        KVPfill_rect(0, 0, 640, 480);
        KVsetcolor(saved);
        KVsetlinesize(width);
    }
};

}  // namespace tw_test
