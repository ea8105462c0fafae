// Liberation Sans through SDL2_ttf, opened, sized and drawn as the program's text once was:
// the source of the glyph tables, and the reference they are tested against.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <functional>
#include <string>

namespace ttf_text {

struct Fonts {
    TTF_Font *regular = nullptr; // SMALL
    TTF_Font *bold = nullptr;    // LARGE
    unsigned dpi = 0;            // the resolution both are sized at
    int point_size = 0;
};

// Opens both font files at the largest size whose text cell is 12 pixels, hinted for
// monochrome; false with a message when SDL2_ttf or a file fails.
bool open_fonts(const std::string &regular_file, const std::string &bold_file, Fonts *fonts,
                std::string *error);
void close_fonts(Fonts *fonts);

// Calls plot(x, y) for every pixel of str drawn with its baseline on row y and its pen
// starting at x, exactly as TTF_RenderText_Solid's line was placed on the screen.
void draw(TTF_Font *font, int x, int y, const std::string &str,
          const std::function<void(int, int)> &plot);

// TTF_SizeText's width (0 for the empty text).
int width(TTF_Font *font, const std::string &str);

}  // namespace ttf_text
