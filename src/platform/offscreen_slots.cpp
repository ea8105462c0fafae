// The five off-screen copy slots (1..5) in which the toolkit saves the screen under popup
// menus and windows.
#include "platform/platform_internal.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

namespace twp {

struct Slot {
    std::vector<uint8_t> pixels; // bw x bh, empty when the slot has no bitmap
    int bw = 0, bh = 0;          // size of the bitmap
    int sw = 0, sh = 0;          // size of the saved area (0: empty)
};
static Slot Slots[6]; // entry 0 is never used

void reset_slots()
{
    for (Slot &s : Slots) s = Slot();
}

static bool valid_slot(int slot) { return slot >= 1 && slot <= 5; }

}  // namespace twp

using namespace twp;

int KVPinit_bstore(int slot, int wd, int ht)
{
    if (!valid_slot(slot)) return 0;
    Slot &s = Slots[slot];
    s = Slot();
    if (wd >= 1 && ht > 0) {
        try {
            s.pixels.assign(static_cast<size_t>(wd) * static_cast<size_t>(ht), 0);
        } catch (const std::bad_alloc &) {
            return 0;
        } catch (const std::length_error &) {
            return 0;
        }
        s.bw = wd;
        s.bh = ht;
    }
    return 1;
}

int KVPto_bstore(int slot, int left, int top, int wd, int ht)
{
    if (!valid_slot(slot) || Slots[slot].bw == 0)
        fatal("Error:  attempt to copy from null bstore %d.\n", slot);
    Slot &s = Slots[slot];
    if (s.sw > 0) return 0;
    // Only what fits the bitmap is kept; pixels off the surface are kept as 0.
    int w = std::max(0, std::min(wd, s.bw)), h = std::max(0, std::min(ht, s.bh));
    for (int r = 0; r < h; r++) {
        long long y = static_cast<long long>(top) + r;
        for (int c = 0; c < w; c++) {
            long long x = static_cast<long long>(left) + c;
            bool in = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
            s.pixels[static_cast<size_t>(r) * s.bw + c] = in ? Frame[y][x] : 0;
        }
    }
    s.sw = w;
    s.sh = h;
    return 1;
}

int KVPfrom_bstore(int slot, int left, int top)
{
    if (!valid_slot(slot)) return 0;
    Slot &s = Slots[slot];
    if (s.sw > 0) {
        Dirty = true;
        // A block copy: clipped like all drawing, untouched by the colour and XOR mode.
        for (int r = 0; r < s.sh; r++) {
            long long y = static_cast<long long>(top) + r;
            if (y < Draw.clipT || y >= Draw.clipB) continue;
            for (int c = 0; c < s.sw; c++) {
                long long x = static_cast<long long>(left) + c;
                if (x < Draw.clipL || x >= Draw.clipR) continue;
                Frame[y][x] = s.pixels[static_cast<size_t>(r) * s.bw + c];
            }
        }
    }
    s.sw = s.sh = 0;
    return 1;
}
