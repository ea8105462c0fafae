#include "toolkit/image_encoders.h"

#include "toolkit/log.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Logs a failed write and gives 0 (errno still the write's: the caller names the cause).
int write_failed(const char *message)
{
    KVelog(0, "%s", message);
    return 0;
}

const uint16_t Etester = 256;
bool big_endian_host() { return reinterpret_cast<const unsigned char *>(&Etester)[0] == 1; }

// BMP numbers are little-endian whatever the host.
bool put_word(FILE *f, uint16_t v)
{
    if (big_endian_host()) v = reverse_bytes_word(v);
    return std::fwrite(&v, 2, 1, f) == 1;
}

bool put_dword(FILE *f, uint32_t v)
{
    if (big_endian_host()) v = reverse_bytes_dword(v);
    return std::fwrite(&v, 4, 1, f) == 1;
}

// True colour component of a 6-bit palette intensity.
unsigned char component(unsigned char v) { return static_cast<unsigned char>(4 * v); }

constexpr int BMP_ROW_BYTES = KVDUMPWD / 2;
constexpr uint32_t BMP_IMAGE_BYTES = BMP_ROW_BYTES * KVDUMPHT;
constexpr uint32_t BMP_OFF_BITS = 14 + 40 + 64;

const char *const PS_HEADER =
    "%!PS-Adobe-2.0 EPSF-2.0\n"
    "%%Creator: Kelvan Interface Library -- Project Kelvan\n"
    "%%BoundingBox: 66 76 546 716\n"
    "%%Pages: 1\n"
    "%%DocumentFonts:\n"
    "%%EndComments\n"
    "%%EndProlog\n"
    "\n"
    "%%Page: 1 1\n"
    "\n";

const char *const PS_SETUP =
    "% keep the printer's state, to be restored at the end\n"
    "/origstate save def\n"
    "\n"
    "% a scratch dictionary for the names below\n"
    "20 dict begin\n"
    "\n"
    "% room for one scan line of image data\n"
    "/pix @PIX@ string def\n"
    "\n"
    "% landscape: the screen's long side along the paper's\n"
    "90 rotate 0 -612 translate\n"
    "\n"
    "% lower left corner of the image\n"
    "76 66 translate\n"
    "\n"
    "% size of the image on paper, in points\n"
    "640.00800 480.02400 scale\n"
    "\n";

// For printers without colorimage: turn each RGB scan line into grey and use image.
const char *const PS_COLORIMAGE_FALLBACK =
    "% a printer without colorimage gets one that prints in grey\n"
    "/colorimage where\n"
    "  { pop }\n"
    "  {\n"
    "    % RGB string -> grey string, I = (20 R + 32 G + 12 B) idiv 64\n"
    "    /colortogray {\n"
    "      /rgbline exch def\n"
    "      /npix rgbline length 3 idiv def\n"
    "      /grayline npix string def\n"
    "      0 1 npix 1 sub {\n"
    "        /k exch def\n"
    "        grayline k\n"
    "          rgbline k 3 mul get 20 mul\n"
    "          rgbline k 3 mul 1 add get 32 mul add\n"
    "          rgbline k 3 mul 2 add get 12 mul add\n"
    "          64 idiv\n"
    "        put\n"
    "      } for\n"
    "      grayline\n"
    "    } bind def\n"
    "\n"
    "    % {a} {b} -> {a b}: one procedure doing both in turn (load, as the names\n"
    "    % hold procedures that would run when named)\n"
    "    /mergeprocs {\n"
    "      /second exch def\n"
    "      /first exch def\n"
    "      /first load length /second load length add array cvx\n"
    "      dup 0 /first load putinterval\n"
    "      dup /first load length /second load putinterval\n"
    "    } bind def\n"
    "\n"
    "    % width height bits matrix proc false 3 -> -\n"
    "    /colorimage {\n"
    "      pop pop\n"
    "      {colortogray} mergeprocs\n"
    "      image\n"
    "    } bind def\n"
    "  } ifelse\n"
    "\n";

const char *const PS_IMAGE =
    "640 480 8              % width, height, bits per sample\n"
    "[640 0 0 -480 0 480]   % first data row at the top\n"
    "{currentfile pix readhexstring pop}\n"
    "@OP@\n"
    "\n";

const char *const PS_TRAILER =
    "showpage\n\n% stop using temporary dictionary\nend\n\n% restore original state\norigstate restore\n\n%%Trailer\n";

bool put_text(FILE *f, const std::string &s) { return std::fwrite(s.data(), 1, s.size(), f) == s.size(); }

// text with its one placeholder replaced
std::string fill_in(const char *text, const char *placeholder, const std::string &value)
{
    std::string s = text;
    s.replace(s.find(placeholder), std::strlen(placeholder), value);
    return s;
}

}  // namespace

uint32_t reverse_bytes_dword(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

uint16_t reverse_bytes_word(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

int write_bmp16(FILE *out, const unsigned char *palette, KVRowSource rows, void *ctx)
{
    if (!put_word(out, 0x4D42) || !put_dword(out, BMP_IMAGE_BYTES + BMP_OFF_BITS) || !put_word(out, 0) ||
        !put_word(out, 0) || !put_dword(out, BMP_OFF_BITS)) {
        return write_failed("Error writing Bit Map File Header to file.\n");
    }
    const bool info_ok = put_dword(out, 40) && put_dword(out, KVDUMPWD) && put_dword(out, KVDUMPHT) &&
                         put_word(out, 1) && put_word(out, 4) && put_dword(out, 0) &&
                         put_dword(out, BMP_IMAGE_BYTES) && put_dword(out, 0) && put_dword(out, 0) &&
                         put_dword(out, 16) && put_dword(out, 16);
    if (!info_ok) {
        return write_failed("Error writing Bit Map Info Header to file.\n");
    }
    unsigned char colors[64];
    for (int i = 0; i < 16; i++) {
        colors[4 * i] = component(palette[3 * i + 2]);
        colors[4 * i + 1] = component(palette[3 * i + 1]);
        colors[4 * i + 2] = component(palette[3 * i]);
        colors[4 * i + 3] = 0;
    }
    if (std::fwrite(colors, 1, sizeof colors, out) != sizeof colors) {
        return write_failed("Error writing Bit Map palette structure to file.\n");
    }
    KVelog(0, "Struct Sizes:\n bmfh = %d, bmih = %d, ", 14, 40);
    KVelog(0, "acolors = %d\nDWORD = %d, KVWORD = %d, KVBYTE = %d\n", 64, 4, 2, 1);

    unsigned char row[KVDUMPWD];
    unsigned char packed[BMP_ROW_BYTES];
    for (int y = KVDUMPHT - 1; y >= 0; y--) {
        rows(y, row, ctx);
        // Two pixels a byte, the left one high; an index beyond 15 keeps its low four bits
        // rather than spilling into its neighbour.
        for (int i = 0; i < BMP_ROW_BYTES; i++)
            packed[i] = static_cast<unsigned char>(((row[2 * i] & 0x0F) << 4) | (row[2 * i + 1] & 0x0F));
        if (std::fwrite(packed, 1, sizeof packed, out) != sizeof packed) {
            return write_failed("Error writing Bit Map pixels to file.\n");
        }
    }
    return 1;
}

int write_png16(FILE *out, const unsigned char *palette, KVRowSource rows, void *ctx)
{
    unsigned char colors[16 * 3];
    for (int i = 0; i < 16 * 3; i++) colors[i] = component(palette[i]);
    std::vector<unsigned char> pixels(static_cast<size_t>(KVDUMPWD) * KVDUMPHT);
    for (int y = 0; y < KVDUMPHT; y++) {
        unsigned char *row = &pixels[static_cast<size_t>(y) * KVDUMPWD];
        rows(y, row, ctx);
        // Sixteen colours, as in the BMP: an index beyond 15 keeps its low four bits.
        for (int x = 0; x < KVDUMPWD; x++) row[x] &= 0x0F;
    }
    if (!KVPwrite_png(out, pixels.data(), KVDUMPWD, KVDUMPHT, colors, 16)) {
        return write_failed("Error writing PNG file.\n");
    }
    return 1;
}

int write_eps(FILE *out, int use_color, const unsigned char *palette, KVRowSource rows, void *ctx)
{
    std::string pre = PS_HEADER;
    pre += fill_in(PS_SETUP, "@PIX@", std::to_string(use_color ? 3 * KVDUMPWD : KVDUMPWD));
    if (use_color) pre += PS_COLORIMAGE_FALLBACK;
    pre += fill_in(PS_IMAGE, "@OP@", use_color ? "false 3 colorimage" : "image");
    if (!put_text(out, pre)) {
        return write_failed(use_color ? "Error writing preamble to color PostScript file.\n"
                            : "Error writing preamble to greyscale PostScript file.\n");
    }

    // The hex text of every palette index, worked out once.
    static const char hexdigits[] = "0123456789abcdef";
    const int bytes_per_pixel = use_color ? 3 : 1;
    char hex[256][6];
    for (int i = 0; i < 256; i++) {
        const unsigned r = component(palette[3 * i]), g = component(palette[3 * i + 1]),
                       b = component(palette[3 * i + 2]);
        unsigned char v[3] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                              static_cast<unsigned char>(b)};
        if (!use_color) v[0] = static_cast<unsigned char>((31 * r + 50 * g + 18 * b) / 100);  // 0.31 R + 0.5 G + 0.18 B
        for (int k = 0; k < bytes_per_pixel; k++) {
            hex[i][2 * k] = hexdigits[v[k] >> 4];
            hex[i][2 * k + 1] = hexdigits[v[k] & 15];
        }
    }

    // A newline after every 33 bytes of image data on a line, and one at the end of each row.
    constexpr int LINE_BYTES = 33;
    unsigned char row[KVDUMPWD];
    char line[2 * LINE_BYTES + 6];
    for (int y = 0; y < KVDUMPHT; y++) {
        rows(y, row, ctx);
        int len = 0;
        for (int x = 0; x < KVDUMPWD; x++) {
            std::memcpy(line + len, hex[row[x]], 2 * bytes_per_pixel);
            len += 2 * bytes_per_pixel;
            const bool line_full = len >= 2 * LINE_BYTES;
            if (!line_full && x + 1 < KVDUMPWD) continue;
            if (std::fwrite(line, 1, len, out) != static_cast<size_t>(len)) {
                return write_failed("Error writing pixel RGB values to PostScript file.\n");
            }
            if (std::fputc('\n', out) == EOF || (line_full && x + 1 == KVDUMPWD && std::fputc('\n', out) == EOF)) {
                return write_failed("Error writing newline character to PostScript file.\n");
            }
            len = 0;
        }
    }
    if (!put_text(out, PS_TRAILER)) {
        return write_failed("Error writing postamble to PostScript file.\n");
    }
    return 1;
}
