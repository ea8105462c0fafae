// The program's two fonts as tables: the pixels, advance and extent of every byte text can
// draw, and the kerning of the pairs the fonts' shaping moves. They are made at build time
// (tools/glyphs) from Liberation Sans through SDL2_ttf, so text keeps those pixels and needs
// no font engine at run time.
#pragma once

#include <cstdint>

namespace twp {

// The bytes text draws; every other byte is drawn and measured as a blank.
constexpr unsigned char kFirstGlyph = 32, kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// Advances and kerning are in 1/64 pixel, as the renderer adds them up along a line; each
// glyph stands at its pen position floored to a whole pixel.
struct Glyph {
    int16_t advance;
    int8_t box_left, box_right; // the glyph's box from the pen, in pixels: what widths measure
    int8_t left, top;           // the pixels' first column from the pen, first row above the baseline
    uint8_t width, height;      // of the pixels: `height` rows, each a mask with bit 0 leftmost
    uint16_t first_row;         // index of the glyph's first row in `rows`
};

struct KernPair {
    unsigned char first, second;
    int16_t amount; // added to the first glyph's advance
};

struct GlyphFont {
    int ascent;
    const Glyph *glyphs; // kGlyphCount of them, from kFirstGlyph
    const uint16_t *rows;
    const KernPair *kerning; // sorted by first, then second
    int kerning_count;
};

extern const GlyphFont SmallGlyphs; // Liberation Sans (SMALL)
extern const GlyphFont LargeGlyphs; // Liberation Sans Bold (LARGE)

}  // namespace twp
