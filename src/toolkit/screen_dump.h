// Screen dumps: the file names "tarnwk00.png" ... "tarnwk99.png" and friends.
#pragma once

#include <cstdio>
#include <string>

// Kinds of dump file (the application's GraphicsFileType): 0 none, 1 16-colour BMP,
// 2 grey PostScript, 3 colour PostScript, 4 GIF, 5 16-colour PNG.
enum DumpKind {
    NO_DUMP_KIND = 0,
    BMP_KIND = 1,
    PS_GRAY_KIND = 2,
    PS_COLOR_KIND = 3,
    GIF_KIND = 4,
    PNG_KIND = 5,
    NUM_DUMP_KINDS
};
// The extension of a kind (".bmp", ".ps", ".gif", ".png"), or nullptr for none or an unknown kind.
const char *dump_extension(int filetype);

// The first name base + two digits (00 to 99) + ext that names nothing in the working
// directory, into fname (room for 81 characters). 1, or 0 when all hundred are taken or the
// name would not fit.
int find_dump_name(const char *base, const char *ext, char *fname);

// Saves the whole screen: the first free name fname + two digits + the kind's extension in
// the working directory, written by the kind's writer through an atomic file (a temporary
// beside it, flushed to the disk, then given the name only if no other program has taken it
// meanwhile; then the next free name is tried). fname holds the base on entry and the name
// written on return (room for 81 characters). 1 on success; a failure (bad kind, no free
// name, a file that cannot be made or written) is logged as a warning with its cause, leaves
// no file behind, keeps fname as it was and gives 0.
int KVdumpscreen(char *fname, int filetype);

// Why the last KVdumpscreen gave 0: err is the errno value of the step that failed (ENOSPC,
// EIO, EACCES, ...; atomic_cause() puts it in words), EEXIST when all hundred names are
// taken, 0 after a success or a bad kind; name is the file it could not write ("" when it
// wrote none).
struct DumpFailure {
    int err = 0;
    std::string name;
};
const DumpFailure &KVdumpfailure();

// The writers. Each reads the screen row by row, marks its progress at both edges of each
// row read (in "white", relative to the window "root"), then restores the colour and the
// current window and calls the interface's redraw function, which removes the marks.
// 1 on success, 0 on failure (logged, errno left as the failed write set it). Closing the
// file is the caller's; KVPscreen_to_gif writes the stream given to GIF_Create and ends the
// GIF (GIF_Close), or gives it up after a failed write.
int KVPscreen_to_bmp(FILE *outfile);
int KVPscreen_to_png(FILE *outfile);
int KVPscreen_to_ps(FILE *outfile, int use_color);
int KVPscreen_to_gif();

// The GIF writer's pixel source: screen pixel (x, y). Asking for x = 0 reads row y (and
// marks row y - 1), so rows must be asked for in order, each from x = 0.
int gpixel(int x, int y);
