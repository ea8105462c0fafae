// Writes run-length coded picture files (the format read by picture_file.h): pixel values
// in, the smallest valid file of a coding out. Used by the data-set builder and test fixtures.
#pragma once

#include <cstdint>
#include <vector>

// Encodes rows x cols values (row-major) with tag (KVRUN4, KVRUN8, KVRUN12 or KVRUN16), or
// with 0 the coding that gives the smallest file. 1 on success, 0 when the sizes are negative
// or beyond 16 bits, a value does not fit the coding (or no coding, for 0), the row table
// cannot address a row (every entry is a signed 16-bit number), or the tag is unknown.
// out receives the file's bytes and is left empty on failure.
int KVencodepicture(int rows, int cols, const uint16_t *pixels, uint32_t tag,
                    std::vector<unsigned char> *out);

// The same, written to path through the one writer (atomic_file.h). 1 on success, 0 on any
// failure above or a failed write (the old file stays, no partial one is left).
int KVwritepicture(const char *path, int rows, int cols, const uint16_t *pixels, uint32_t tag);
