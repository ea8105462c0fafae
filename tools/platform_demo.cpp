// A small driver of the platform layer alone: opens the surface, draws a test card of
// every primitive on each expose, marks presses, echoes typed keys, and can replay a
// session script. Used by the window smoke test and the idle benchmark, and handy for
// looking at what the primitives draw.
//
//   platform_demo [--headless] [--script FILE] [--seconds N]
//
// --seconds N ends the program (status 0) once N seconds have passed on its timer.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// 16 colours as 6-bit intensities.
static const unsigned char kPalette[16 * 3] = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};
enum { BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHTGREY = 7,
       DARKGREY = 8, LIGHTBLUE = 9, YELLOW = 14, WHITE = 15 };

static std::string Typed;

static void text(int x, int y, int font, const char *s)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", s);
    KVsetfont(font);
    KVPdraw_string(x, y, buf);
}

static void draw_card()
{
    KVPset_clip_rect(0, 0, 640, 480);
    KVPxormode(0);
    KVsetlinesize(1);
    KVsetcolor(LIGHTGREY);
    KVPfill_rect(0, 0, 640, 480);
    KVsetcolor(BLACK);
    KVPframe_rect(0, 0, 640, 480);

    // Text in both fonts on a baseline guide.
    KVsetcolor(LIGHTBLUE);
    KVPline(10, 30, 630, 30);
    KVPline(10, 50, 630, 50);
    KVsetcolor(BLACK);
    text(12, 30, SMALL, "Small: The quick brown fox jumps over the lazy dog 0123456789 (Help) [Rank] {Value}");
    text(12, 50, LARGE, "Large: Tarnwick states and counties, Quit Help Done Cancel 1,234.56");

    // Rectangles: filled, framed at width 1 and 3.
    KVsetcolor(RED);
    KVPfill_rect(20, 70, 60, 40);
    KVsetcolor(BLUE);
    KVPframe_rect(100, 70, 60, 40);
    KVsetlinesize(3);
    KVPframe_rect(180, 70, 60, 40);
    KVsetcolor(GREEN);
    KVPfill_rect(260, 70, 60, 40);
    KVsetlinesize(1);

    // Lines in every direction, width 1 and 3.
    KVsetcolor(BLACK);
    for (int i = 0; i <= 8; i++) KVPline(400, 110, 340 + 15 * i, 70);
    KVsetlinesize(3);
    KVsetcolor(MAGENTA);
    KVPline(500, 70, 620, 110);
    KVPline(500, 110, 620, 110);
    KVPline(500, 70, 500, 110);
    KVsetlinesize(1);

    // Ellipses.
    KVsetcolor(CYAN);
    KVPfill_ellipse(20, 130, 80, 50);
    KVsetcolor(BLACK);
    KVPframe_ellipse(120, 130, 80, 50);
    KVPframe_ellipse(220, 130, 50, 50);
    KVsetlinesize(3);
    KVsetcolor(BROWN);
    KVPframe_ellipse(290, 130, 80, 50);
    KVsetlinesize(1);

    // A five-pointed star: the winding rule fills its centre too.
    int star[10] = {460, 125, 485, 195, 425, 150, 495, 150, 435, 195};
    KVsetcolor(YELLOW);
    KVPfillpoly(5, star);
    // An arrow triangle as the buttons draw them.
    int tri[6] = {560, 130, 548, 142, 572, 142};
    KVsetcolor(BLACK);
    KVPfillpoly(3, tri);

    // A row of every palette index, block-copied.
    unsigned char row[640];
    for (int i = 0; i < 640; i++) row[i] = static_cast<unsigned char>(i / 40);
    for (int y = 210; y < 230; y++) KVPfastrow(0, y, row, 640);

    // XOR: a box flipped across the colour bars, and one drawn twice (so not visible).
    KVPxormode(1);
    KVsetcolor(WHITE);
    KVPframe_rect(100, 205, 440, 30);
    KVPfill_rect(300, 240, 40, 20);
    KVPfill_rect(300, 240, 40, 20);
    KVPxormode(0);

    // Clipping: a large ellipse cut by a clip rectangle.
    KVsetcolor(DARKGREY);
    KVPframe_rect(19, 259, 202, 82);
    KVPset_clip_rect(20, 260, 200, 80);
    KVsetcolor(BLUE);
    KVPfill_ellipse(0, 240, 300, 200);
    KVPset_clip_rect(0, 0, 640, 480);

    KVsetcolor(BLACK);
    text(240, 280, SMALL, "Press the mouse to mark a point; type to echo keys.");
    text(240, 300, SMALL, Typed.c_str());
}

int main(int argc, char **argv)
{
    long seconds = -1;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--headless")) {
            KVPset_headless(1);
        } else if (!std::strcmp(argv[i], "--script") && i + 1 < argc) {
            KVPset_session_script(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: platform_demo [--headless] [--script FILE] [--seconds N]\n");
            return 2;
        }
    }
    KVPinit_system("Tarnwick platform demo", argc, argv);
    KVPinit_palette(kPalette, 16);
    KVPstart_timer();
    KVEvent ev;
    for (;;) {
        KVPnext_event(&ev);
        switch (ev.type) {
        case EV_EXPOSE:
            draw_card();
            break;
        case EV_MOUSEDOWN:
            KVsetcolor(RED);
            KVPfill_ellipse(ev.mousex - 3, ev.mousey - 3, 7, 7);
            break;
        case EV_KEY:
            if (ev.key == 'b') KVbell();
            if (ev.key >= 32 && ev.key < 127) Typed += ev.key;
            if (ev.key == 8 && !Typed.empty()) Typed.pop_back();
            KVsetcolor(LIGHTGREY);
            KVPfill_rect(240, 288, 390, 16);
            KVsetcolor(BLACK);
            text(240, 300, SMALL, Typed.c_str());
            break;
        default:
            break;
        }
        if (seconds >= 0 && KVPread_timer() >= static_cast<unsigned long>(seconds) * 1000) break;
    }
    closegraph();
    return 0;
}
