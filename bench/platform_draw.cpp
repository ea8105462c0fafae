// Speed of the drawing primitives on the framebuffer, and of showing one full frame in a
// window at x1 and x3 (SDL's dummy video driver when no display is set, so it runs anywhere;
// x3 needs a display of 1920x1440 or more, e.g. xvfb-run -s "-screen 0 2048x1536x24").
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WindowOpen = false;
int WindowScale = 1;

void open_surface(bool window, int scale = 1)
{
    static bool opened = false;
    if (opened && window == WindowOpen && (!window || scale == WindowScale)) return;
    if (window && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    KVPset_headless(window ? 0 : 1);
    KVPset_window_scale(scale);
    WindowScale = scale;
    KVPinit_system("bench");
    unsigned char pal[16 * 3];
    for (int i = 0; i < 16 * 3; i++) pal[i] = static_cast<unsigned char>(4 * (i / 3));
    KVPinit_palette(pal, 16);
    KVPset_clip_rect(0, 0, 640, 480);
    opened = true;
    WindowOpen = window;
}

void BM_FillRect(benchmark::State &state)
{
    open_surface(false);
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    int c = 0;
    for (auto _ : state) {
        KVsetcolor(++c & 15);
        KVPfill_rect(0, 0, w, h);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_FillRect)->Args({20, 15})->Args({100, 100})->Args({640, 480});

void BM_FillRectXor(benchmark::State &state)
{
    open_surface(false);
    KVPxormode(1);
    for (auto _ : state) KVPfill_rect(100, 100, 200, 150);
    KVPxormode(0);
    state.SetItemsProcessed(state.iterations() * 200 * 150);
}
BENCHMARK(BM_FillRectXor);

void BM_Lines(benchmark::State &state)
{
    open_surface(false);
    KVsetlinesize(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        int a = (i * 37) % 640, b = (i * 53) % 480;
        KVPline(a, b, 639 - a, 479 - b);
        i++;
    }
    KVsetlinesize(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(3);

void BM_Text(benchmark::State &state)
{
    open_surface(false);
    KVsetfont(static_cast<int>(state.range(0)));
    char text[] = "Median household income, 1989 (dollars)";
    for (auto _ : state) KVPdraw_string(10, 100, text);
    KVsetfont(SMALL);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Text)->Arg(SMALL)->Arg(LARGE);

void BM_TextWidth(benchmark::State &state)
{
    open_surface(false);
    for (auto _ : state) benchmark::DoNotOptimize(KVtextwidth("Median household income, 1989 (dollars)"));
}
BENCHMARK(BM_TextWidth);

// A whole 640x480 picture drawn row by row, as maps are.
void BM_FastrowPicture(benchmark::State &state)
{
    open_surface(false);
    unsigned char row[640];
    for (int x = 0; x < 640; x++) row[x] = static_cast<unsigned char>(x % 16);
    for (auto _ : state)
        for (int y = 0; y < 480; y++) KVPfastrow(0, y, row, 640);
    state.SetItemsProcessed(state.iterations() * 480);
}
BENCHMARK(BM_FastrowPicture);

// One full frame shown in the window: palette conversion, the enlargement by the window's
// scale and the copy to the display.
void BM_PresentFrame(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    open_surface(true, scale);
    if (KVPwindow_scale() != scale) {
        state.SkipWithError("the display cannot hold the window at this scale");
        return;
    }
    for (auto _ : state) {
        KVPdraw_pixel(0, 0); // something changed, so the frame is shown
        KVPpresent();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
