// The window's whole-number scale: the choice at start, the steps of Control-plus and
// Control-minus, and the mapping of shown pixels back to the surface. Backends that show
// the surface (the SDL window, a page) ask here; the headless twin shows nothing and stays
// at 1.
#include "platform/platform_internal.h"

namespace twp {

namespace {
constexpr int &Requested = Backend.Requested; // 0: the largest that fits comfortably
constexpr int &Scale = Backend.Scale;
constexpr void (*&ScaleHandler)(int) = Backend.ScaleHandler;
}  // namespace

// Room left around the window on the display for its frame and the desktop's panels.
constexpr int kComfortMargin = 64;

// The largest n >= 1 whose window of 640n x 480n leaves margin pixels of the usable display
// free in both directions.
static int fitting_scale(int usable_wd, int usable_ht, int margin)
{
    int n = 1;
    while (kWidth * (n + 1) <= usable_wd - margin && kHeight * (n + 1) <= usable_ht - margin) n++;
    return n;
}

int start_scale(int usable_wd, int usable_ht)
{
    if (Requested <= 0) return Scale = fitting_scale(usable_wd, usable_ht, kComfortMargin);
    // A remembered scale that the display cannot hold (another, smaller screen) shrinks to
    // what it can.
    int most = fitting_scale(usable_wd, usable_ht, 0);
    return Scale = Requested < most ? Requested : most;
}

int stepped_scale(int step, int usable_wd, int usable_ht)
{
    int next = Scale + step;
    if (next < 1 || next > fitting_scale(usable_wd, usable_ht, 0)) return 0;
    Scale = next;
    if (ScaleHandler) ScaleHandler(Scale);
    return Scale;
}

int shown_scale() { return Scale; }

int to_surface(int shown)
{
    // Rounded down, also left of or above the window (a drag held beyond its edge).
    return shown >= 0 ? shown / Scale : -((-shown + Scale - 1) / Scale);
}

}  // namespace twp

using namespace twp;

void KVPset_window_scale(int scale) { Requested = scale < 0 ? 0 : scale; }
int KVPwindow_scale() { return Scale; }
void KVPset_scale_handler(void (*handler)(int scale)) { ScaleHandler = handler; }
