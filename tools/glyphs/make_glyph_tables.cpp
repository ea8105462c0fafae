// make_glyph_tables REGULAR.ttf BOLD.ttf OUT.cpp: the glyph tables of the program's two fonts
// (src/platform/glyph_tables.h), rendered through SDL2_ttf with the settings the program's
// text always had. SDL2_ttf lays a line out with HarfBuzz, which kerns the pairs the fonts
// list even with SDL2_ttf's own kerning off, in fractions of a pixel; the advances and those
// kerning amounts are taken from HarfBuzz on the same face at the same size, so a line drawn
// from the tables lands on the same pixels. Anything the tables cannot express (a ligature,
// an offset glyph, a glyph wider than 16 pixels) stops the tool rather than draw otherwise.
#include "platform/glyph_tables.h"
#include "ttf_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GlyphRecord {
    twp::Glyph glyph{};
    std::vector<uint16_t> rows;
};

struct FontRecord {
    int ascent = 0;
    std::vector<GlyphRecord> glyphs;
    std::vector<twp::KernPair> kerning;
};

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "make_glyph_tables: %s\n", message.c_str());
    std::exit(1);
}

// One face through HarfBuzz, sized and hinted as SDL2_ttf sizes and hints its own.
class Shaper {
public:
    Shaper(FT_Library lib, const std::string &file, int point_size, unsigned dpi)
    {
        if (FT_New_Face(lib, file.c_str(), 0, &face_) != 0) die("cannot open " + file + " with FreeType");
        if (FT_Set_Char_Size(face_, 0, point_size * 64, dpi, dpi) != 0) die("cannot size " + file);
        font_ = hb_ft_font_create(face_, nullptr);
        hb_ft_font_set_load_flags(font_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    }
    ~Shaper()
    {
        hb_font_destroy(font_);
        FT_Done_Face(face_);
    }
    std::vector<hb_glyph_position_t> shape(const std::string &text)
    {
        hb_buffer_t *b = hb_buffer_create();
        hb_buffer_set_direction(b, HB_DIRECTION_LTR);
        hb_buffer_set_script(b, HB_SCRIPT_UNKNOWN);
        hb_buffer_add_utf8(b, text.c_str(), -1, 0, -1);
        hb_shape(font_, b, nullptr, 0);
        unsigned n = 0;
        hb_glyph_position_t *p = hb_buffer_get_glyph_positions(b, &n);
        std::vector<hb_glyph_position_t> out(p, p + n);
        hb_buffer_destroy(b);
        return out;
    }

private:
    FT_Face face_ = nullptr;
    hb_font_t *font_ = nullptr;
};

std::string shown(unsigned char c)
{
    if (c == '\\' || c == '\'') return std::string("'\\") + static_cast<char>(c) + "'";
    return std::string("'") + static_cast<char>(c) + "'";
}

GlyphRecord render_glyph(TTF_Font *font, unsigned char c, Shaper &shaper)
{
    GlyphRecord r;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0)
        die("no metrics for " + shown(c));
    std::string text(1, static_cast<char>(c));
    auto pos = shaper.shape(text);
    if (pos.size() != 1 || pos[0].x_advance != advance * 64 || pos[0].x_offset || pos[0].y_offset)
        die("the shaping of " + shown(c) + " does not match its metrics");

    // Its pixels with the pen at x 0 and the baseline at y 0.
    std::vector<std::pair<int, int>> px;
    ttf_text::draw(font, 0, 0, text, [&](int x, int y) { px.emplace_back(x, y); });
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    if (!px.empty()) {
        x0 = x1 = px[0].first;
        y0 = y1 = px[0].second;
        for (auto [x, y] : px) {
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w > 16) die(shown(c) + " is wider than 16 pixels");
    r.rows.assign(h, 0);
    for (auto [x, y] : px) r.rows[y - y0] |= static_cast<uint16_t>(1u << (x - x0));
    r.glyph.advance = static_cast<int16_t>(pos[0].x_advance);
    r.glyph.box_left = static_cast<int8_t>(minx);
    r.glyph.box_right = static_cast<int8_t>(maxx);
    r.glyph.left = static_cast<int8_t>(px.empty() ? 0 : x0);
    r.glyph.top = static_cast<int8_t>(px.empty() ? 0 : -y0);
    r.glyph.width = static_cast<uint8_t>(w);
    r.glyph.height = static_cast<uint8_t>(h);
    return r;
}

FontRecord render_font(TTF_Font *font, Shaper &shaper)
{
    FontRecord f;
    f.ascent = TTF_FontAscent(font);
    for (int c = twp::kFirstGlyph; c <= twp::kLastGlyph; c++)
        f.glyphs.push_back(render_glyph(font, static_cast<unsigned char>(c), shaper));
    for (int a = twp::kFirstGlyph; a <= twp::kLastGlyph; a++)
        for (int b = twp::kFirstGlyph; b <= twp::kLastGlyph; b++) {
            std::string pair = {static_cast<char>(a), static_cast<char>(b)};
            auto pos = shaper.shape(pair);
            const twp::Glyph &ga = f.glyphs[a - twp::kFirstGlyph].glyph;
            const twp::Glyph &gb = f.glyphs[b - twp::kFirstGlyph].glyph;
            if (pos.size() != 2 || pos[1].x_advance != gb.advance || pos[0].x_offset || pos[0].y_offset ||
                pos[1].x_offset || pos[1].y_offset || pos[0].y_advance || pos[1].y_advance)
                die("the pair " + shown(a) + shown(b) + " is shaped as more than a kerning");
            if (pos[0].x_advance != ga.advance)
                f.kerning.push_back({static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                     static_cast<int16_t>(pos[0].x_advance - ga.advance)});
        }
    return f;
}

void write_font(std::ostream &out, const char *name, const FontRecord &f)
{
    out << "const uint16_t " << name << "Rows[] = {";
    int n = 0;
    for (const GlyphRecord &g : f.glyphs)
        for (uint16_t row : g.rows) out << (n++ % 12 ? " " : "\n    ") << row << ",";
    out << "\n    0};\n\n";
    out << "const Glyph " << name << "List[kGlyphCount] = {\n";
    n = 0;
    for (size_t i = 0; i < f.glyphs.size(); i++) {
        const twp::Glyph &g = f.glyphs[i].glyph;
        out << "    {" << g.advance << ", " << int(g.box_left) << ", " << int(g.box_right) << ", " << int(g.left)
            << ", " << int(g.top) << ", " << int(g.width) << ", " << int(g.height) << ", " << n << "}, // "
            << shown(static_cast<unsigned char>(twp::kFirstGlyph + i)) << "\n";
        n += static_cast<int>(f.glyphs[i].rows.size());
    }
    out << "};\n\n";
    out << "const KernPair " << name << "Kerning[] = {";
    n = 0;
    for (const twp::KernPair &k : f.kerning)
        out << (n++ % 6 ? " " : "\n    ") << "{" << int(k.first) << ", " << int(k.second) << ", " << k.amount << "},";
    out << "\n    {0, 0, 0}};\n\n";
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) die("usage: make_glyph_tables REGULAR.ttf BOLD.ttf OUT.cpp");
    ttf_text::Fonts fonts;
    std::string error;
    if (!ttf_text::open_fonts(argv[1], argv[2], &fonts, &error)) die(error);
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) die("cannot start FreeType");
    FontRecord small, large;
    {
        Shaper regular(lib, argv[1], fonts.point_size, fonts.dpi), bold(lib, argv[2], fonts.point_size, fonts.dpi);
        small = render_font(fonts.regular, regular);
        large = render_font(fonts.bold, bold);
    }
    FT_Done_FreeType(lib);
    ttf_text::close_fonts(&fonts);
    TTF_Quit();

    const SDL_version *v = TTF_Linked_Version();
    std::ostringstream out;
    out << "// Made by make_glyph_tables (tools/glyphs) from Liberation Sans through SDL2_ttf "
        << int(v->major) << "." << int(v->minor) << "." << int(v->patch) << " (HarfBuzz " << HB_VERSION_STRING
        << "); do not edit.\n"
        << "#include \"platform/glyph_tables.h\"\n\nnamespace twp {\nnamespace {\n\n";
    write_font(out, "Small", small);
    write_font(out, "Large", large);
    out << "}  // namespace\n\n";
    out << "const GlyphFont SmallGlyphs = {" << small.ascent << ", SmallList, SmallRows, SmallKerning, "
        << small.kerning.size() << "};\n";
    out << "const GlyphFont LargeGlyphs = {" << large.ascent << ", LargeList, LargeRows, LargeKerning, "
        << large.kerning.size() << "};\n\n}  // namespace twp\n";

    // Written whole under another name first, so a failed run leaves no half table behind.
    std::string path = argv[3], part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary);
        f << out.str();
        if (!f.flush()) die("cannot write " + part);
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) die("cannot write " + path);
    return 0;
}
