// Fonts and text: Liberation Sans regular (SMALL) and bold (LARGE), sized so that the text
// cell (ascent + descent) is 12 pixels high, drawn without anti-aliasing in the current
// colour on a transparent background. Widths and ascents are those of the fonts loaded,
// so the window and the headless twin measure alike.
#include "platform/platform_internal.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

namespace twp {

constexpr int kCellHeight = 12;
constexpr int kPointSize = 10;

struct Font {
    TTF_Font *ttf = nullptr;
    int ascent = 0;
};
static Font SmallFont, LargeFont;
static Font *Selected = &SmallFont;
static int CurFont = SMALL;
static bool TtfStarted = false;

// Opened from the copy built into the program (font_files.cpp), not from the disk.
static TTF_Font *open_font(FontFile file, const char *name, unsigned dpi)
{
    SDL_RWops *rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    TTF_Font *f = rw ? TTF_OpenFontDPIRW(rw, 1, kPointSize, dpi, dpi) : nullptr;
    if (!f) fatal("Cannot open font |%s|\n", name);
    TTF_SetFontHinting(f, TTF_HINTING_MONO);
    TTF_SetFontKerning(f, 0);
    return f;
}

// The largest size whose cell is still 12 pixels: the font is scaled through its
// resolution, in steps finer than a point.
static unsigned cell_dpi(TTF_Font *f)
{
    unsigned best = 72;
    for (unsigned dpi = 72; dpi <= 96; dpi++) {
        if (TTF_SetFontSizeDPI(f, kPointSize, dpi, dpi) != 0 || TTF_FontHeight(f) > kCellHeight) break;
        best = dpi;
    }
    TTF_SetFontSizeDPI(f, kPointSize, best, best);
    return best;
}

static void ensure_fonts()
{
    if (SmallFont.ttf) return;
    if (!TtfStarted) {
        if (TTF_Init() != 0) fatal("Cannot start the font engine: %s\n", TTF_GetError());
        TtfStarted = true;
    }
    SmallFont.ttf = open_font(regular_font_file(), "Liberation Sans", 72);
    unsigned dpi = cell_dpi(SmallFont.ttf);
    SmallFont.ascent = TTF_FontAscent(SmallFont.ttf);
    LargeFont.ttf = open_font(bold_font_file(), "Liberation Sans Bold", dpi);
    LargeFont.ascent = TTF_FontAscent(LargeFont.ttf);
}

void close_fonts()
{
    if (SmallFont.ttf) TTF_CloseFont(SmallFont.ttf);
    if (LargeFont.ttf) TTF_CloseFont(LargeFont.ttf);
    SmallFont = Font();
    LargeFont = Font();
    Selected = &SmallFont;
    CurFont = SMALL;
    if (TtfStarted) TTF_Quit();
    TtfStarted = false;
}

// Letters, digits, punctuation and the blank are drawn; anything else becomes a blank.
static bool drawable(unsigned char c) { return c >= 32 && c <= 126; }

static std::string drawable_copy(const char *s)
{
    std::string t(s);
    for (char &c : t)
        if (!drawable(static_cast<unsigned char>(c))) c = ' ';
    return t;
}

}  // namespace twp

using namespace twp;

void KVsetfont(int size)
{
    CurFont = size;
    if (size == SMALL) Selected = &SmallFont;
    if (size == LARGE) Selected = &LargeFont;
}

int KVPgetfont() { return CurFont; }

int KVtextheight(const char *)
{
    ensure_fonts();
    return CurFont == SMALL ? SmallFont.ascent : LargeFont.ascent;
}

int KVtextwidth(const char *s)
{
    ensure_fonts();
    if (!s || !*s) return 0;
    // Measured as it would be drawn, control characters as blanks.
    std::string t = drawable_copy(s);
    int w = 0, h = 0;
    if (TTF_SizeText(Selected->ttf, t.c_str(), &w, &h) != 0) fatal("GetTextExtentPoint failed!\n");
    return w;
}

void KVPdraw_string(int x, int y, char *str)
{
    if (!str) return;
    for (char *c = str; *c; c++)
        if (!drawable(static_cast<unsigned char>(*c))) *c = ' ';
    if (!*str) return;
    ensure_fonts();
    TTF_Font *f = Selected->ttf;
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface *s = TTF_RenderText_Solid(f, str, white);
    if (!s) return;

    // The rendered line starts further right and lower when a glyph reaches left of the
    // pen origin or above the ascent; find where the origin and the baseline lie in it.
    int xstart = 0, top = 0;
    for (const char *c = str; *c; c++) {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics(f, static_cast<unsigned char>(*c), &minx, &maxx, &miny, &maxy, &adv) != 0)
            continue;
        if (c == str) xstart = std::max(0, -minx);
        top = std::max(top, maxy - Selected->ascent);
    }
    int ox = x - xstart, oy = y - Selected->ascent - top;

    begin_primitive();
    if (SDL_LockSurface(s) == 0) {
        const uint8_t *px = static_cast<const uint8_t *>(s->pixels);
        for (int sy = 0; sy < s->h; sy++)
            for (int sx = 0; sx < s->w; sx++)
                if (px[sy * s->pitch + sx]) plot(ox + sx, oy + sy);
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
}
