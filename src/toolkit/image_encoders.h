// The screen as a 16-colour BMP or PNG, or as an Encapsulated PostScript image (colour or grey).
// The encoders only see rows of palette indexes from a row source and a palette of 6-bit
// components; reading the screen and marking progress belong to the caller's row source.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int KVDUMPWD = 640, KVDUMPHT = 480;

// Fills row[0..KVDUMPWD-1] with the palette indexes of screen row y. Rows are asked for once
// each, in the order the file needs them.
using KVRowSource = void (*)(int y, unsigned char *row, void *ctx);

// palette: 3 bytes (red, green, blue, 6-bit) per index; the BMP reads entries 0-15, the
// PostScript every index a row holds (256 entries).

// 16-colour BMP, bottom row first. Writes the headers, the colour table and the rows; logs
// a failed write as the message of its part. 1 on success, 0 on failure.
int write_bmp16(FILE *out, const unsigned char *palette, KVRowSource rows, void *ctx);

// 16-colour PNG (8-bit indexed, palette entries 0-15), top row first. 1 on success, 0 on a
// failed write (logged).
int write_png16(FILE *out, const unsigned char *palette, KVRowSource rows, void *ctx);

// Landscape EPS of the screen: hex RGB per pixel (use_color) or one grey byte per pixel.
// 1 on success, 0 on failure (logged).
int write_eps(FILE *out, int use_color, const unsigned char *palette, KVRowSource rows, void *ctx);

// v with its 4 or 2 bytes in reverse order.
uint32_t reverse_bytes_dword(uint32_t v);
uint16_t reverse_bytes_word(uint16_t v);
