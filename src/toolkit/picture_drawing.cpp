// Drawing pictures into the current window: straight from the file, or from a picture held
// in memory with a whole-number enlargement.
#include "toolkit/picture_file.h"

#include "toolkit/byte_order.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Positions fp at the run data of row y (the header has just been read). false when the row
// table is cut short or points before the start of the file: then no pixel can be decoded.
bool seek_to_row(FILE *fp, int y)
{
    std::vector<unsigned char> table(2 * (static_cast<size_t>(y) + 1));
    if (std::fread(table.data(), 1, table.size(), fp) != table.size()) return false;
    long offset = 0;
    for (size_t i = 0; i < table.size(); i += 2) offset += static_cast<int16_t>(twiddled_short(table.data() + i));
    return offset >= 0 && std::fseek(fp, offset, SEEK_SET) == 0;
}

}  // namespace

int KVwdrawfilepict(FILE *fp, int x, int y, int wd, int ht, int offx, int offy, KVPictColorFunc user_func)
{
    uint32_t tag;
    int rows, cols;
    read_picture_header(fp, &tag, &rows, &cols);
    if (offy > rows || offx > cols || offx < 0 || offy < 0) return 0;
    if (cols > KVMAXPICTCOLS) KVelog(-1, "Too many columns (%d) for picture\n", cols);
    if (pict_runsize(tag) == 0) KVelog(-1, "Unknown tag type (%lx)\n", static_cast<unsigned long>(tag));
    ht = std::min(ht, rows - offy);
    // The row buffer is KVMAXPICTCOLS wide: a wider request would read past it.
    wd = std::min(wd, KVMAXPICTCOLS - offx);
    if (ht <= 0 || wd <= 0) return 1;

    const bool located = seek_to_row(fp, offy);
    unsigned char rowbuf[KVMAXPICTCOLS];
    std::memset(rowbuf, 255, sizeof rowbuf);
    std::vector<uint16_t> values(static_cast<size_t>(cols) + 1, 0);
    for (int i = 0; i < ht; i++) {
        // Rows follow one another in the file; each ends where its runs reach cols.
        if (located) read_picture_row(fp, tag, cols, values.data());
        for (int c = 0; c < cols; c++)
            rowbuf[c] = static_cast<unsigned char>(user_func ? user_func(values[c]) : values[c]);
        KVwfastrow(x, y + i, rowbuf + offx, wd);
    }
    return 1;
}

int KVwdrawpict(const KVPicture *pic, int x, int y, int wd, int ht, int offx, int offy, int scale,
                KVPictScaledColorFunc user_func)
{
    if (!pic) return 0;
    if (offy > pic->rows || offx > pic->cols || offx < 0 || offy < 0) return 0;
    if (pic->cols > KVMAXPICTCOLS) KVelog(-1, "Too many columns (%d) for picture\n", pic->cols);
    if (scale < 1) scale = 1;
    ht = std::min(ht, (pic->rows - offy) * scale);
    wd = std::min(wd, KVMAXPICTCOLS);
    if (ht <= 0 || wd <= 0) return 1;

    const int pcols = (wd + scale - 1) / scale;  // picture pixels behind one output row
    std::vector<uint16_t> values(pcols);
    unsigned char out[KVMAXPICTCOLS];
    for (int j = 0; j < ht; j++) {
        const int prow = j / scale;
        if (j % scale == 0) KVgetpixel(pic, offx, offy + prow, values.data(), pcols);
        for (int i = 0; i < wd; i++) {
            const int v = values[i / scale];
            out[i] = static_cast<unsigned char>(user_func ? user_func(v, i, prow, i % scale) : v);
        }
        KVwfastrow(x, y + j, out, wd);
    }
    return 1;
}
