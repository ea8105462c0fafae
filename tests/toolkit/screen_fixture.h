// A deterministic 640x480 16-colour screen like the program's own: a title bar, a map of
// many small bordered patches (classes of five colours), a graph with axes, ticks, a curve and
// text-like labels, and buttons. Shared by the image file tests and benchmarks.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tw_fixture {

constexpr int kWd = 640, kHt = 480;

// A 16-entry palette of 6-bit components, like an interface file's, then 240 zero entries.
inline std::vector<unsigned char> palette6()
{
    static const unsigned char base[16][3] = {
        {0, 0, 0},    {63, 63, 63}, {63, 0, 32},  {0, 42, 0},   {0, 0, 42},   {42, 42, 0},
        {48, 48, 48}, {32, 32, 32}, {63, 48, 16}, {16, 48, 63}, {56, 40, 56}, {20, 60, 20},
        {60, 20, 20}, {40, 50, 60}, {1, 2, 3},    {63, 63, 40},
    };
    std::vector<unsigned char> pal(256 * 3, 0);
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++) pal[3 * i + k] = base[i][k];
    return pal;
}

struct Lcg {
    uint32_t s;
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
};

inline void fill(std::vector<unsigned char> &px, int x0, int y0, int x1, int y1, unsigned char c)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (x >= 0 && x < kWd && y >= 0 && y < kHt) px[y * kWd + x] = c;
}

inline void frame(std::vector<unsigned char> &px, int x0, int y0, int x1, int y1, unsigned char c)
{
    fill(px, x0, y0, x1, y0 + 1, c);
    fill(px, x0, y1 - 1, x1, y1, c);
    fill(px, x0, y0, x0 + 1, y1, c);
    fill(px, x1 - 1, y0, x1, y1, c);
}

// Glyph-like marks: a 5x7 cell of random strokes per character, one per 6 pixels.
inline void text(std::vector<unsigned char> &px, Lcg &rng, int x, int y, int chars, unsigned char c)
{
    for (int i = 0; i < chars; i++) {
        const uint32_t bits = rng.next();
        for (int k = 0; k < 35; k++)
            if (bits & (1u << (k % 32)) && (k % 3 != 1))
                fill(px, x + 6 * i + k % 5, y + k / 5, x + 6 * i + k % 5 + 1, y + k / 5 + 1, c);
    }
}

inline std::vector<unsigned char> screen()
{
    std::vector<unsigned char> px(kWd * kHt, 6);
    Lcg rng{12345};
    // Title bar and menu buttons.
    fill(px, 0, 0, kWd, 20, 4);
    text(px, rng, 250, 6, 22, 1);
    for (int b = 0; b < 6; b++) {
        fill(px, 8 + b * 70, 24, 72 + b * 70, 40, 7);
        frame(px, 8 + b * 70, 24, 72 + b * 70, 40, 0);
        text(px, rng, 16 + b * 70, 28, 7, 1);
    }

    // Map: patches around seed points inside an irregular country outline.
    const int mx0 = 8, my0 = 48, mw = 400, mh = 230;
    struct Seed {
        int x, y;
        unsigned char c;
    };
    std::vector<Seed> seeds;
    for (int i = 0; i < 420; i++) seeds.push_back({rng.below(mw), rng.below(mh), static_cast<unsigned char>(8 + rng.below(5))});
    std::vector<int> owner(mw * mh, -1);
    for (int y = 0; y < mh; y++)
        for (int x = 0; x < mw; x++) {
            const int dx = x - mw / 2, dy = y - mh / 2;
            const int wobble = ((x / 16) * 7 + (y / 12) * 3) % 23;  // a ragged coast
            if (dx * dx * 4 / 3 + dy * dy * 3 > 38000 + wobble * 400) continue;  // outside the country
            int best = 0, bestd = 1 << 30;
            for (size_t s = 0; s < seeds.size(); s++) {
                const int ex = seeds[s].x - x, ey = seeds[s].y - y;
                const int d = ex * ex + ey * ey;
                if (d < bestd) bestd = d, best = static_cast<int>(s);
            }
            owner[y * mw + x] = best;
        }
    fill(px, mx0, my0, mx0 + mw, my0 + mh, 1);
    for (int y = 0; y < mh; y++)
        for (int x = 0; x < mw; x++) {
            const int o = owner[y * mw + x];
            if (o < 0) continue;
            const bool border = (x > 0 && owner[y * mw + x - 1] != o) || (y > 0 && owner[(y - 1) * mw + x] != o);
            px[(my0 + y) * kWd + mx0 + x] = border ? (seeds[o].x < mw / 3 ? 0 : 7) : seeds[o].c;
        }
    frame(px, mx0 - 1, my0 - 1, mx0 + mw + 1, my0 + mh + 1, 0);
    // Legend boxes.
    for (int i = 0; i < 5; i++) {
        fill(px, 420, 60 + i * 24, 440, 76 + i * 24, static_cast<unsigned char>(8 + i));
        frame(px, 420, 60 + i * 24, 440, 76 + i * 24, 0);
        text(px, rng, 446, 64 + i * 24, 12, 0);
    }

    // Graph: axes, ticks, labels, grid dots and a falling curve.
    const int gx0 = 60, gy0 = 300, gx1 = 600, gy1 = 460;
    fill(px, gx0 - 40, gy0 - 10, gx1 + 20, gy1 + 16, 1);
    fill(px, gx0, gy0, gx0 + 1, gy1, 0);
    fill(px, gx0, gy1, gx1, gy1 + 1, 0);
    for (int t = 0; t <= 10; t++) {
        const int tx = gx0 + t * (gx1 - gx0) / 10, ty = gy1 - t * (gy1 - gy0) / 10;
        fill(px, tx, gy1, tx + 1, gy1 + 4, 0);
        fill(px, gx0 - 4, ty, gx0, ty + 1, 0);
        text(px, rng, tx - 6, gy1 + 6, 2, 0);
        text(px, rng, gx0 - 34, ty - 3, 4, 0);
        for (int x = gx0 + 8; x < gx1; x += 8) px[ty * kWd + x] = 7;
    }
    int prev = gy0 + 5;
    for (int x = gx0 + 1; x < gx1; x++) {
        const int v = gy0 + 5 + (x - gx0) * (x - gx0) / 2100 + rng.below(3);
        const int lo = prev < v ? prev : v, hi = prev < v ? v : prev;
        fill(px, x, lo, x + 1, hi + 2, 2);
        prev = v;
    }
    fill(px, 300, gy0, 303, gy1, 12);  // the drag bar
    return px;
}

}  // namespace tw_fixture
