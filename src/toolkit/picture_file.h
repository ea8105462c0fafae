// Run-length coded picture files: every pixel holds a number (a county, the background or a
// fixed colour), not a colour. Header: tag (4 bytes), rows, cols (2 bytes each), then a row
// table of rows + 1 signed 16-bit entries (entry 0: the offset of row 0's run data; entry i:
// the byte length of row i - 1), then the run data. All numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The four run codings; a file starts with "RUN" and the kind byte.
constexpr uint32_t KVRUN4 = 0x844E5552;   // 1 byte: length in the high nibble (0 = 16), value 0-15
constexpr uint32_t KVRUN8 = 0x884E5552;   // 2 bytes: length (0 = 256), value 0-255
constexpr uint32_t KVRUN12 = 0x8C4E5552;  // 2 bytes, one LE unit: length in the top nibble (0 = 16), value 0-4095
constexpr uint32_t KVRUN16 = 0x904E5552;  // 3 bytes: length (0 = 256), LE value 0-65535

// Widest picture the drawing operations handle.
constexpr int KVMAXPICTCOLS = 640;

// A whole picture held in memory. rowvec and codes point into the caller's block.
struct KVPicture {
    uint32_t tag;
    int runsize;
    uint16_t rows;
    uint16_t cols;
    uint16_t *rowvec;  // row table in host order, entry 0 replaced by 0
    unsigned char *codes;
    size_t codeslen;   // bytes of run data behind codes; decoding never reads beyond it
};

// Bytes per run code of a tag, 0 for an unknown tag.
int pict_runsize(uint32_t tag);

// Reads tag, rows and cols from the start of fp (every pointer required). A short read is
// fatal with the message of the missing field; the tag is not checked.
void read_picture_header(FILE *fp, uint32_t *tag, int *rows, int *cols);

// Reads the header from the start of fp; rows and cols go to whichever pointer is given.
// The tag is not checked. A short read is fatal.
void KVgetfilepictspecs(FILE *fp, int *n_rows, int *n_cols);

// buff[0..n-1] = pixels x .. x+n-1 of row y, read straight from the file. Nothing is stored
// when y or x lies outside the picture. Pixels that cannot be decoded (data ending early) and
// positions past the end of the row read as 0. Unknown tag or failed seek: fatal.
void KVgetfilepixel(FILE *fp, int x, int y, uint16_t *buff, int n);

// Decodes the run code at ptr (pict_runsize(tag) bytes). 1, or 0 for an unknown tag.
int getnextrun(uint32_t tag, const unsigned char *ptr, int *runlength, uint16_t *val);

// The decoding core shared by every reader. data[0..len) holds run codes starting at the
// first pixel of a row of cols pixels; stores pixels x .. x+n-1 of that row into out
// (0 <= x, x + n <= cols; the caller clips). Pixels the data does not reach are 0; a run
// that passes the end of the row is cut there. Returns the bytes of run data consumed up to
// the last pixel stored.
size_t decode_picture_row(uint32_t tag, const unsigned char *data, size_t len, int cols, int x,
                          uint16_t *out, int n);

// Decodes one whole row (cols pixels) from the current position of fp, consuming exactly its
// run codes, so that successive calls walk the rows in order. Pixels past the end of the
// data are 0. Returns 1 when the row was complete, 0 when the file ended first or the tag
// is unknown.
int read_picture_row(FILE *fp, uint32_t tag, int cols, uint16_t *row);

// Bytes the caller's block for KVinitpic must hold: the file size minus 8 (0 if shorter).
long KVpicmemsize(FILE *fp);

// Reads the whole picture into mem (at least KVpicmemsize(fp) bytes, 2-byte aligned) and
// fills pict. 1, or 0 for an unknown tag or a file shorter than its header and row table.
int KVinitpic(FILE *fp, KVPicture *pict, unsigned char *mem);

// In-memory counterpart of KVgetfilepixel: buff[0..n-1] = pixels x .. x+n-1 of row y;
// positions outside the picture or past the end of the row give 0xFFFF.
void KVgetpixel(const KVPicture *pic, int x, int y, uint16_t *buff, int n);

// A picture file read whole into memory, each row decoded exactly as KVgetfilepixel reads it
// at its first use and kept, so that it can be drawn any number of times without touching
// the file, and a start-up decodes only the rows it shows.
struct KVPictureImage {
    uint32_t tag = 0;
    int rows = 0, cols = 0;
    std::vector<unsigned char> file;  // the file's bytes
    // Per row: 0 when it decodes, else the fault reading it from the file would be fatal
    // with (an unknown tag, or a row table that points before the file's start).
    std::vector<unsigned char> fault;
    std::vector<long> offset;  // where each row's run data starts in the file
    uint64_t serial = 0;       // tells this decoding from every other one of the run
    // The rows decoded so far (cols values each; empty until used).
    mutable std::vector<std::vector<uint16_t>> decoded;
};

// Reads fp into img. The header is read as read_picture_header reads it (a short header is
// fatal with the same messages); faults of a row are kept for when the row is used
// (KVpictureimagerow).
void KVloadpictureimage(FILE *fp, KVPictureImage *img);

// Row y (0 <= y < rows) of img: cols values, decoded now if it was not before. A row whose
// file reading would be fatal is fatal here, with the same message.
const uint16_t *KVpictureimagerow(const KVPictureImage &img, int y);

// The picture file filename (opened with KVopen), decoded at its first use and kept; nullptr
// when it cannot be opened. Pictures are data of the run: KVforgetpictureimages() drops them.
const KVPictureImage *KVpictureimage(const char *filename);
void KVforgetpictureimages();

// ---- drawing into the current window (picture_drawing.cpp) -----------------------------

// Colour of a picture value; the low 8 bits of the result are the colour index.
using KVPictColorFunc = int (*)(int value);
// The same for a scaled drawing: the value, the output column (0 .. wd-1), the picture row
// counted from offy and the repeat index across (0 .. scale-1).
using KVPictScaledColorFunc = int (*)(int value, int col, int row, int repeat);

// Draws the part of the picture in fp from column offx of row offy at window position
// (x, y), wd pixels wide and ht rows high (ht cut to the rows left), one KVwfastrow a row.
// Without user_func a value's low 8 bits are its colour; columns past the picture's width
// are colour 255. Nothing is drawn (result 0) when offx or offy lies outside the picture.
// More than KVMAXPICTCOLS columns or an unknown tag is fatal. Rows the data does not reach
// read as 0. Returns 1 otherwise.
int KVwdrawfilepict(FILE *fp, int x, int y, int wd, int ht, int offx, int offy,
                    KVPictColorFunc user_func);

// In-memory counterpart of KVwdrawfilepict that enlarges by scale (1 or more): each picture
// pixel becomes scale output pixels across and each picture row scale output rows; ht counts
// output rows and is cut to (rows - offy) x scale. Positions past the row's end have the
// value 0xFFFF (colour 255 without user_func).
int KVwdrawpict(const KVPicture *pic, int x, int y, int wd, int ht, int offx, int offy, int scale,
                KVPictScaledColorFunc user_func);
