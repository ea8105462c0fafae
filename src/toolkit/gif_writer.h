// A small GIF87a encoder: one image per file, a global colour table, LZW with a fixed
// open-addressing string table. One encoder at a time (module state).
#pragma once

#include <cstdio>

// Result codes of the public operations (prefixed: giflib defines GIF_OK as a macro).
enum { KVGIF_OK = 0, KVGIF_ERRCREATE = 1, KVGIF_ERRWRITE = 2, KVGIF_OUTMEM = 3 };

// Pixel source: the value of pixel (x, y). Asked for row by row, top to bottom, each row left
// to right.
using GIFPixelFunc = int (*)(int x, int y);

// Starts a GIF on out, a stream the caller opened for writing and closes when it is done
// (a dump writes into the temporary of its atomic file), and writes the signature and the
// screen descriptor; no stream gives KVGIF_ERRCREATE. The colour table holds numcolors (at
// most 256) rounded up to a power of two (0: none); colorres is the bits per primary colour
// of the caller's palette.
int GIF_Create(FILE *out, int width, int height, int numcolors, int colorres);

// Sets colour table entry colornum from components of colorres bits (scaled to 0-255).
// Entries never set stay black; numbers outside the table are ignored.
void GIF_SetColor(int colornum, int red, int green, int blue);

// Writes the colour table, the image descriptor and the LZW-compressed pixels. A negative
// width or height means the whole screen's; a negative left or top becomes 0. Pixel values
// are taken modulo the table size, so the file always decodes.
int GIF_CompressImage(int left, int top, int width, int height, GIFPixelFunc getpixel);

// A faster way to the same pixels: rows(left, y, width, row) stores into row[0..width-1]
// the values getpixel(left .. left+width-1, y) gives, with the same effects as asking for
// them one by one in that order. Registered for one pixel source (nullptr, GIF_Create and
// gif_writer_reset forget it), GIF_CompressImage then asks that source's pixels a row at a
// time. The file is the same.
using GIFRowFunc = void (*)(int left, int y, int width, unsigned char *row);
void GIF_SetRowReader(GIFPixelFunc getpixel, GIFRowFunc rows);

// Writes the trailer, flushes the stream (a failed write shows by here at the latest) and
// frees the colour table. The stream stays open, its closing the caller's.
int GIF_Close();

// Bits for n distinct values: 0 for 0, else the bits of n - 1, at least 1.
int BitsNeeded(unsigned n);

// Gives up an unfinished file (its stream stays the caller's) and frees everything, as if no
// GIF had been started.
void gif_writer_reset();
