#include "toolkit/screen_dump.h"

#include "toolkit/atomic_file.h"
#include "toolkit/drawing.h"
#include "toolkit/gif_writer.h"
#include "toolkit/image_encoders.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <cerrno>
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

namespace {

// base + n in two digits + ext into name (81 characters); false when it would not fit.
bool dump_name(const char *base, int n, const char *ext, char *name)
{
    const int len = std::snprintf(name, 81, "%s%02d%s", base, n, ext);
    return len >= 0 && len < 81;
}

// Any directory entry counts as taken, readable or not, so that a dump never overwrites a
// file (or follows a dangling link) it could not open for reading.
bool name_taken(const char *name)
{
    struct stat st;
    return lstat(name, &st) == 0;
}

}  // namespace

int find_dump_name(const char *base, const char *ext, char *fname)
{
    for (int n = 0; n <= 99; n++) {
        char name[81];
        if (!dump_name(base, n, ext, name)) return 0;
        if (name_taken(name)) continue;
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

// errno outlives the redraw: after a failed write it is the cause the dump reports.
void end_dump(const DumpFrame &f)
{
    const int err = errno;
    KVsetcolor(f.colour);
    if (f.window[0]) KVsetcurrentnamedwindow(f.window);
    callredrawfunc();
    errno = err;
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
        gif_writer_reset();  // the file is given up: nothing more is written to it
        ok = 0;
    } else if (GIF_Close() != KVGIF_OK) {
        KVelog(0, "Error closing GIF file.\n");
        ok = 0;
    }
    end_dump(f);
    return ok;
}

namespace {

DumpFailure LastFailure;

// The screen written by the kind's writer into the temporary of an atomic file, which takes
// the name only while no other program has taken it. 0, or the errno value of the failure
// (EEXIST: the name was taken meanwhile).
int dump_to(const char *name, int filetype)
{
    AtomicFile f;
    if (int err = atomic_open(&f, name)) {
        KVelog(0, "Cannot open graphics output file |%s|.\n", printable_text(name).c_str());
        return err;
    }
    errno = 0;
    int ok = 0;
    if (filetype == GIF_KIND) {
        if (GIF_Create(f.fp, KVDUMPWD, KVDUMPHT, kNUMCOLORS, kCOLORRES) != KVGIF_OK) {
            KVelog(0, "Cannot start the GIF file.\n");
            gif_writer_reset();
        } else {
            ok = KVPscreen_to_gif();
        }
    } else {
        ok = filetype == BMP_KIND   ? KVPscreen_to_bmp(f.fp)
             : filetype == PNG_KIND ? KVPscreen_to_png(f.fp)
                                    : KVPscreen_to_ps(f.fp, filetype == PS_COLOR_KIND);
    }
    // A write that failed without a cause (none of the writers' own) counts as the disk's.
    if (!ok) return errno ? errno : EIO;  // the temporary goes with f
    return atomic_commit(&f, ATOMIC_KEEP_OTHERS);
}

}  // namespace

const DumpFailure &KVdumpfailure() { return LastFailure; }

int KVdumpscreen(char *fname, int filetype)
{
    LastFailure = DumpFailure();
    const char *ext = dump_extension(filetype);
    if (!ext) {
        KVelog(0, "Invalid screen save file type.\n");
        return 0;
    }
    if (!fname) {
        KVelog(0, "Error:  Screen not copied to output file.\n");
        return 0;
    }
    const char *base = fname;
    int err = EEXIST;  // what is left when every name is taken
    // A name another program takes while the screen is written sends the dump to the next.
    for (int n = 0; n <= 99 && err == EEXIST; n++) {
        char name[81];
        if (!dump_name(base, n, ext, name)) {
            err = ENAMETOOLONG;
        } else if (!name_taken(name)) {
            err = dump_to(name, filetype);
            if (!err) {
                std::snprintf(fname, KV_NAME_LEN, "%s", name);
                return 1;
            }
        }
        if (err != EEXIST) LastFailure.name = name;
    }
    LastFailure.err = err;
    if (err == EEXIST)
        KVelog(0, "All names |%s00%s| to |%s99%s| are taken.\n", printable_text(base).c_str(), ext,
               printable_text(base).c_str(), ext);
    else
        KVelog(0, "Cannot save the screen as |%s|: %s.\n", printable_text(LastFailure.name).c_str(),
               atomic_cause(err).c_str());
    KVelog(0, "Error:  Screen not copied to output file.\n");
    return 0;
}
