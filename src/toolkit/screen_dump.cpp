#include "toolkit/screen_dump.h"

#include "toolkit/drawing.h"
#include "toolkit/gif_writer.h"
#include "toolkit/image_encoders.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cstdio>
#include <iterator>
#include <sys/stat.h>

// The extension of each DumpKind; none for no kind.
static const char *const Extensions[] = {nullptr, ".bmp", ".ps", ".ps", ".gif", ".png"};
static_assert(std::size(Extensions) == NUM_DUMP_KINDS, "an extension for each DumpKind");

const char *dump_extension(int filetype)
{
    return filetype >= 0 && filetype < NUM_DUMP_KINDS ? Extensions[filetype] : nullptr;
}

int find_dump_name(const char *base, const char *ext, char *fname)
{
    for (int n = 0; n <= 99; n++) {
        char name[81];
        const int len = std::snprintf(name, sizeof name, "%s%02d%s", base, n, ext);
        if (len < 0 || len >= static_cast<int>(sizeof name)) return 0;
        // Any directory entry counts as taken, readable or not, so that a dump never
        // overwrites a file (or follows a dangling link) it could not open for reading.
        struct stat st;
        if (lstat(name, &st) == 0) continue;
        std::snprintf(fname, 81, "%s", name);
        return 1;
    }
    return 0;
}

// ---- the dumps ------------------------------------------------------------------------------

namespace {

constexpr int kNUMCOLORS = 16;
constexpr int kCOLORRES = 6;

// The drawing state a writer changes and gives back.
struct DumpFrame {
    int colour;
    char window[KV_NAME_LEN];
};

void begin_dump(DumpFrame *f)
{
    f->colour = KVgetcolor();
    KVgetcurrentwindowname(f->window);
    KVsetcolor(KVconvertcolor("white"));
    KVsetcurrentnamedwindow("root");
}

void end_dump(const DumpFrame &f)
{
    KVsetcolor(f.colour);
    if (f.window[0]) KVsetcurrentnamedwindow(f.window);
    callredrawfunc();
}

// Five pixels at each edge of screen row y show how far the dump has come.
void mark_row(int y)
{
    for (int x = 0; x < 5; x++) KVwdrawpoint(x, y);
    for (int x = KVDUMPWD; x > KVDUMPWD - 5; x--) KVwdrawpoint(x, y);
}

void screen_row(int y, unsigned char *row, void *)
{
    KVPget_row(y, row);
    mark_row(y);
}

unsigned char rowbuf[KVDUMPWD];

// A 16-colour encoder run over the screen inside the common frame.
int framed_16(FILE *outfile, int (*encode)(FILE *, const unsigned char *, KVRowSource, void *))
{
    DumpFrame f;
    begin_dump(&f);
    const int ok = encode(outfile, Interface_Palette, screen_row, nullptr);
    end_dump(f);
    return ok;
}

}  // namespace

int KVPscreen_to_bmp(FILE *outfile) { return framed_16(outfile, write_bmp16); }
int KVPscreen_to_png(FILE *outfile) { return framed_16(outfile, write_png16); }

int KVPscreen_to_ps(FILE *outfile, int use_color)
{
    DumpFrame f;
    begin_dump(&f);
    const int ok = write_eps(outfile, use_color, Interface_Palette, screen_row, nullptr);
    end_dump(f);
    return ok;
}

int gpixel(int x, int y)
{
    if (x == 0) {
        KVPget_row(y, rowbuf);
        if (y > 0) mark_row(y - 1);
    }
    return x >= 0 && x < KVDUMPWD ? rowbuf[x] : 0;
}

// gpixel a row at a time: the same row read, the same marks, the same values.
static void grow(int left, int y, int width, unsigned char *row)
{
    if (left <= 0 && left + width > 0) gpixel(0, y);
    for (int i = 0; i < width; i++) {
        const int x = left + i;
        row[i] = x >= 0 && x < KVDUMPWD ? rowbuf[x] : 0;
    }
}

int KVPscreen_to_gif()
{
    DumpFrame f;
    begin_dump(&f);
    for (int i = 0; i < kNUMCOLORS; i++)
        GIF_SetColor(i, Interface_Palette[3 * i], Interface_Palette[3 * i + 1], Interface_Palette[3 * i + 2]);
    int ok = 1;
    GIF_SetRowReader(gpixel, grow);
    const int compressed = GIF_CompressImage(0, 0, -1, -1, gpixel);
    GIF_SetRowReader(nullptr, nullptr);
    if (compressed != KVGIF_OK) {
        KVelog(0, "Error compressing GIF file.\n");
        GIF_Close();  // the file is given up, but not left open
        ok = 0;
    } else if (GIF_Close() != KVGIF_OK) {
        KVelog(0, "Error closing GIF file.\n");
        ok = 0;
    }
    end_dump(f);
    return ok;
}

int KVdumpscreen(char *fname, int filetype)
{
    const char *ext = dump_extension(filetype);
    if (!ext) {
        KVelog(0, "Invalid screen save file type.\n");
        return 0;
    }
    int ok = 0;
    char name[KV_NAME_LEN];
    if (fname && find_dump_name(fname, ext, name)) {
        if (filetype == GIF_KIND) {
            if (GIF_Create(name, KVDUMPWD, KVDUMPHT, kNUMCOLORS, kCOLORRES) != KVGIF_OK) {
                KVelog(0, "Cannot open graphics output file |%s|.\n", name);
                gif_writer_reset();  // a file created but not written is closed
            } else {
                std::snprintf(fname, KV_NAME_LEN, "%s", name);
                ok = KVPscreen_to_gif();
            }
        } else {
            FILE *out = KVopen(name, "wb");
            if (!out) {
                KVelog(0, "Cannot open graphics output file |%s|.\n", name);
            } else {
                std::snprintf(fname, KV_NAME_LEN, "%s", name);
                ok = filetype == BMP_KIND   ? KVPscreen_to_bmp(out)
                     : filetype == PNG_KIND ? KVPscreen_to_png(out)
                                            : KVPscreen_to_ps(out, filetype == PS_COLOR_KIND);
                // Data still buffered can fail to reach the disk only now.
                if (std::fclose(out) != 0) ok = 0;
            }
        }
    }
    if (!ok) KVelog(0, "Error:  Screen not copied to output file.\n");
    return ok;
}
