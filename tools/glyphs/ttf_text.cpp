#include "ttf_text.h"

#include <algorithm>

namespace ttf_text {

constexpr int kCellHeight = 12;
constexpr int kPointSize = 10;

static TTF_Font *open_one(const std::string &file, unsigned dpi, std::string *error)
{
    TTF_Font *f = TTF_OpenFontDPI(file.c_str(), kPointSize, dpi, dpi);
    if (!f) {
        *error = "cannot open font " + file + ": " + TTF_GetError();
        return nullptr;
    }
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

bool open_fonts(const std::string &regular_file, const std::string &bold_file, Fonts *fonts,
                std::string *error)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        *error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    fonts->point_size = kPointSize;
    fonts->regular = open_one(regular_file, 72, error);
    if (!fonts->regular) return false;
    fonts->dpi = cell_dpi(fonts->regular);
    fonts->bold = open_one(bold_file, fonts->dpi, error);
    return fonts->bold != nullptr;
}

void close_fonts(Fonts *fonts)
{
    if (fonts->regular) TTF_CloseFont(fonts->regular);
    if (fonts->bold) TTF_CloseFont(fonts->bold);
    *fonts = Fonts();
}

void draw(TTF_Font *f, int x, int y, const std::string &str,
          const std::function<void(int, int)> &plot)
{
    if (str.empty()) return;
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface *s = TTF_RenderText_Solid(f, str.c_str(), white);
    if (!s) return;

    // The rendered line starts further right and lower when a glyph reaches left of the
    // pen origin or above the ascent; find where the origin and the baseline lie in it.
    int ascent = TTF_FontAscent(f);
    int xstart = 0, top = 0;
    for (size_t i = 0; i < str.size(); i++) {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics(f, static_cast<unsigned char>(str[i]), &minx, &maxx, &miny, &maxy, &adv) != 0)
            continue;
        if (i == 0) xstart = std::max(0, -minx);
        top = std::max(top, maxy - ascent);
    }
    int ox = x - xstart, oy = y - ascent - top;
    if (SDL_LockSurface(s) == 0) {
        const Uint8 *px = static_cast<const Uint8 *>(s->pixels);
        for (int sy = 0; sy < s->h; sy++)
            for (int sx = 0; sx < s->w; sx++)
                if (px[sy * s->pitch + sx]) plot(ox + sx, oy + sy);
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
}

int width(TTF_Font *f, const std::string &str)
{
    if (str.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeText(f, str.c_str(), &w, &h) != 0) return -1;
    return w;
}

}  // namespace ttf_text
