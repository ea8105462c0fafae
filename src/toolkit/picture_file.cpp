#include "toolkit/picture_file.h"

#include "toolkit/byte_order.h"
#include "toolkit/log.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <map>
#include <vector>

int pict_runsize(uint32_t tag)
{
    switch (tag) {
    case KVRUN4: return 1;
    case KVRUN8: return 2;
    case KVRUN12: return 2;
    case KVRUN16: return 3;
    default: return 0;
    }
}

int getnextrun(uint32_t tag, const unsigned char *ptr, int *runlength, uint16_t *val)
{
    int len;
    uint16_t v;
    switch (tag) {
    case KVRUN4:
        len = ptr[0] >> 4;
        if (len == 0) len = 16;
        v = ptr[0] & 0x0F;
        break;
    case KVRUN8:
        len = ptr[0] ? ptr[0] : 256;
        v = ptr[1];
        break;
    case KVRUN12: {
        uint16_t unit = twiddled_short(ptr);
        len = unit >> 12;
        if (len == 0) len = 16;
        v = unit & 0x0FFF;
        break;
    }
    case KVRUN16:
        len = ptr[0] ? ptr[0] : 256;
        v = twiddled_short(ptr + 1);
        break;
    default:
        return 0;
    }
    if (runlength) *runlength = len;
    if (val) *val = v;
    return 1;
}

size_t decode_picture_row(uint32_t tag, const unsigned char *data, size_t len, int cols, int x,
                          uint16_t *out, int n)
{
    if (n <= 0) return 0;
    const int rs = pict_runsize(tag);
    const long end = std::min<long>(static_cast<long>(x) + n, cols);
    long c = 0;  // columns covered by the runs read so far
    size_t pos = 0;
    if (rs > 0) {
        while (c < end && pos + rs <= len) {
            int runlen;
            uint16_t val;
            getnextrun(tag, data + pos, &runlen, &val);
            pos += rs;
            // A run may not reach past the row's end; the rest of it is ignored.
            const long run_end = std::min<long>(c + runlen, cols);
            for (long p = std::max<long>(c, x); p < std::min(run_end, end); p++) out[p - x] = val;
            c = run_end;
        }
    }
    // Whatever the data did not reach is background.
    for (long p = std::max<long>(c, x); p < static_cast<long>(x) + n; p++) out[p - x] = 0;
    return pos;
}

// Header read of every file operation; short reads end the program with the fixed messages.
void read_picture_header(FILE *fp, uint32_t *tag, int *rows, int *cols)
{
    uint32_t t = 0;
    uint16_t r = 0, c = 0;
    std::fseek(fp, 0, SEEK_SET);
    if (!fread_long(&t, fp)) KVelog(-1, "Unable to read tag\n");
    if (!fread_short(&r, fp)) KVelog(-1, "Unable to read rows\n");
    if (!fread_short(&c, fp)) KVelog(-1, "Unable to read cols\n");
    *tag = t;
    *rows = r;
    *cols = c;
}

void KVgetfilepictspecs(FILE *fp, int *n_rows, int *n_cols)
{
    uint32_t tag;
    int rows, cols;
    read_picture_header(fp, &tag, &rows, &cols);
    if (n_rows) *n_rows = rows;
    if (n_cols) *n_cols = cols;
}

void KVgetfilepixel(FILE *fp, int x, int y, uint16_t *buff, int n)
{
    uint32_t tag;
    int rows, cols;
    read_picture_header(fp, &tag, &rows, &cols);
    if (y < 0 || y >= rows || x < 0 || x >= cols || n <= 0) return;
    const int rs = pict_runsize(tag);
    if (rs == 0) KVelog(-1, "Unknown tag type (%lx)\n", static_cast<unsigned long>(tag));

    const int want = std::min(n, cols - x);
    // Scratch space reused between calls: the map readers call this once per row.
    static std::vector<unsigned char> scratch;
    const size_t table_bytes = 2 * static_cast<size_t>(y + 1);
    const size_t data_bytes = static_cast<size_t>(x + want) * rs;  // every run covers >= 1 pixel
    scratch.resize(std::max(table_bytes, data_bytes));

    if (std::fread(scratch.data(), 1, table_bytes, fp) != table_bytes) {
        std::fill(buff, buff + n, 0);  // the row cannot be located
        return;
    }
    long offset = 0;
    for (size_t i = 0; i < table_bytes; i += 2)
        offset += static_cast<int16_t>(twiddled_short(scratch.data() + i));
    if (std::fseek(fp, offset, SEEK_SET) != 0)
        KVelog(-1, "Cannot seek to offset %ld in KVgetfilepixel\n", offset);

    const size_t got = std::fread(scratch.data(), 1, data_bytes, fp);
    decode_picture_row(tag, scratch.data(), got, cols, x, buff, want);
    std::fill(buff + want, buff + n, 0);
}

int read_picture_row(FILE *fp, uint32_t tag, int cols, uint16_t *row)
{
    const int rs = pict_runsize(tag);
    int c = 0;
    while (c < cols && rs > 0) {
        unsigned char code[3];
        if (std::fread(code, 1, rs, fp) != static_cast<size_t>(rs)) break;
        int runlen;
        uint16_t val;
        getnextrun(tag, code, &runlen, &val);
        const int end = std::min(c + runlen, cols);
        std::fill(row + c, row + end, val);
        c = end;
    }
    if (c >= cols) return 1;
    std::fill(row + c, row + cols, 0);
    return 0;
}

long KVpicmemsize(FILE *fp)
{
    const long here = std::ftell(fp);
    if (std::fseek(fp, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(fp);
    std::fseek(fp, here, SEEK_SET);
    return size > 8 ? size - 8 : 0;
}

int KVinitpic(FILE *fp, KVPicture *pict, unsigned char *mem)
{
    uint32_t tag;
    uint16_t rows, cols;
    std::fseek(fp, 0, SEEK_SET);
    if (!fread_long(&tag, fp)) return 0;
    const int rs = pict_runsize(tag);
    if (rs == 0) return 0;
    if (!fread_short(&rows, fp) || !fread_short(&cols, fp)) return 0;

    const long size = KVpicmemsize(fp);
    const size_t table_bytes = 2 * (static_cast<size_t>(rows) + 1);
    if (size < static_cast<long>(table_bytes)) return 0;
    if (std::fread(mem, 1, size, fp) != static_cast<size_t>(size)) return 0;

    pict->tag = tag;
    pict->runsize = rs;
    pict->rows = rows;
    pict->cols = cols;
    pict->rowvec = reinterpret_cast<uint16_t *>(mem);
    pict->rowvec[0] = 0;
    for (size_t i = 1; i <= rows; i++) pict->rowvec[i] = twiddled_short(mem + 2 * i);
    pict->codes = mem + table_bytes;
    pict->codeslen = static_cast<size_t>(size) - table_bytes;
    return 1;
}

void KVgetpixel(const KVPicture *pic, int x, int y, uint16_t *buff, int n)
{
    if (n <= 0) return;
    std::fill(buff, buff + n, 0xFFFF);
    if (y < 0 || y >= pic->rows) return;
    const long from = std::max<long>(x, 0);
    const long to = std::min<long>(static_cast<long>(x) + n, pic->cols);
    if (from >= to) return;

    size_t offset = 0;
    for (int i = 1; i <= y; i++) offset += pic->rowvec[i];
    const size_t avail = offset < pic->codeslen ? pic->codeslen - offset : 0;
    decode_picture_row(pic->tag, avail ? pic->codes + offset : nullptr, avail, pic->cols,
                       static_cast<int>(from), buff + (from - x), static_cast<int>(to - from));
}

namespace {

enum RowFault : unsigned char { ROW_OK, ROW_UNKNOWN_TAG, ROW_BAD_SEEK };

}  // namespace

void KVloadpictureimage(FILE *fp, KVPictureImage *img)
{
    uint32_t tag;
    int rows, cols;
    read_picture_header(fp, &tag, &rows, &cols);
    // The whole file: the row table starts at byte 8.
    std::vector<unsigned char> &file = img->file;
    file.clear();
    std::fseek(fp, 0, SEEK_SET);
    unsigned char chunk[1 << 14];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, fp)) > 0;) file.insert(file.end(), chunk, chunk + got);

    img->tag = tag;
    img->rows = rows;
    img->cols = cols;
    img->decoded.assign(rows, {});
    img->fault.assign(rows, ROW_OK);
    img->offset.assign(rows, -1);
    const int rs = pict_runsize(tag);
    long offset = 0;
    for (int y = 0; y < rows; y++) {
        if (rs == 0) {
            img->fault[y] = ROW_UNKNOWN_TAG;
            continue;
        }
        const size_t entry = 8 + 2 * static_cast<size_t>(y);
        if (entry + 2 > file.size()) continue;  // the row cannot be located: background
        offset += static_cast<int16_t>(twiddled_short(file.data() + entry));
        img->offset[y] = offset;
        if (offset < 0) img->fault[y] = ROW_BAD_SEEK;
    }
}

const uint16_t *KVpictureimagerow(const KVPictureImage &img, int y)
{
    if (img.fault[y] == ROW_UNKNOWN_TAG) KVelog(-1, "Unknown tag type (%lx)\n", static_cast<unsigned long>(img.tag));
    if (img.fault[y] == ROW_BAD_SEEK) KVelog(-1, "Cannot seek to offset %ld in KVgetfilepixel\n", img.offset[y]);
    std::vector<uint16_t> &row = img.decoded[y];
    if (row.empty() && img.cols > 0) {
        row.assign(img.cols, 0);  // a row the data does not reach is background
        const long offset = img.offset[y];
        if (offset >= 0 && static_cast<size_t>(offset) < img.file.size()) {
            const size_t row_max = static_cast<size_t>(img.cols) * pict_runsize(img.tag);
            const size_t avail = std::min(img.file.size() - offset, row_max);
            decode_picture_row(img.tag, img.file.data() + offset, avail, img.cols, 0, row.data(), img.cols);
        }
    }
    return row.data();
}

namespace {

std::map<std::string, KVPictureImage> &picture_images()
{
    static std::map<std::string, KVPictureImage> images;
    return images;
}

}  // namespace

const KVPictureImage *KVpictureimage(const char *filename)
{
    auto &images = picture_images();
    if (auto it = images.find(filename); it != images.end()) return &it->second;
    FILE *fp = KVopen(filename, "rb");
    if (!fp) return nullptr;
    KVPictureImage img;
    KVloadpictureimage(fp, &img);
    std::fclose(fp);
    static uint64_t decoded = 0;
    img.serial = ++decoded;
    return &images.emplace(filename, std::move(img)).first->second;
}

void KVforgetpictureimages() { picture_images().clear(); }
