#include "toolkit/picture_writer.h"

#include "toolkit/atomic_file.h"
#include "toolkit/picture_file.h"

#include <cstdio>
#include <filesystem>

namespace {

struct Coding {
    uint32_t tag;
    int max_run;       // longest run one code can hold
    uint32_t max_val;  // largest value it can hold
};

const Coding kCodings[] = {
    {KVRUN4, 16, 15},
    {KVRUN8, 256, 255},
    {KVRUN12, 16, 4095},
    {KVRUN16, 256, 65535},
};

const Coding *find_coding(uint32_t tag)
{
    for (const Coding &c : kCodings)
        if (c.tag == tag) return &c;
    return nullptr;
}

void put_le(std::vector<unsigned char> &v, uint32_t x, int bytes)
{
    for (int i = 0; i < bytes; i++) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}

// One run code of length 1..max_run (the full length is stored as 0).
void put_run(std::vector<unsigned char> &v, uint32_t tag, int len, uint16_t val)
{
    switch (tag) {
    case KVRUN4: v.push_back(static_cast<unsigned char>(((len & 15) << 4) | val)); break;
    case KVRUN8: v.push_back(static_cast<unsigned char>(len & 255)); v.push_back(static_cast<unsigned char>(val)); break;
    case KVRUN12: put_le(v, static_cast<uint32_t>((len & 15) << 12) | val, 2); break;
    case KVRUN16: v.push_back(static_cast<unsigned char>(len & 255)); put_le(v, val, 2); break;
    }
}

int encode_with(const Coding &cd, int rows, int cols, const uint16_t *pixels,
                std::vector<unsigned char> *out)
{
    std::vector<unsigned char> data;
    std::vector<long> lengths(rows);
    for (int y = 0; y < rows; y++) {
        const uint16_t *row = pixels + static_cast<size_t>(y) * cols;
        const size_t start = data.size();
        int x = 0;
        while (x < cols) {
            const uint16_t v = row[x];
            if (v > cd.max_val) return 0;
            int len = 1;
            while (x + len < cols && row[x + len] == v && len < cd.max_run) len++;
            put_run(data, cd.tag, len, v);
            x += len;
        }
        lengths[y] = static_cast<long>(data.size() - start);
        if (lengths[y] > 32767) return 0;
    }
    const long first = 8 + 2 * (static_cast<long>(rows) + 1);
    if (first > 32767) return 0;

    out->clear();
    out->reserve(first + data.size());
    put_le(*out, cd.tag, 4);
    put_le(*out, static_cast<uint32_t>(rows), 2);
    put_le(*out, static_cast<uint32_t>(cols), 2);
    put_le(*out, static_cast<uint32_t>(first), 2);
    for (long len : lengths) put_le(*out, static_cast<uint32_t>(len), 2);
    out->insert(out->end(), data.begin(), data.end());
    return 1;
}

}  // namespace

int KVencodepicture(int rows, int cols, const uint16_t *pixels, uint32_t tag,
                    std::vector<unsigned char> *out)
{
    out->clear();
    if (rows < 0 || cols < 0 || rows > 0xFFFF || cols > 0xFFFF) return 0;
    if (tag != 0) {
        const Coding *cd = find_coding(tag);
        return cd ? encode_with(*cd, rows, cols, pixels, out) : 0;
    }
    // Every coding that can hold the values; the smallest result wins.
    std::vector<unsigned char> trial;
    int found = 0;
    for (const Coding &cd : kCodings) {
        if (!encode_with(cd, rows, cols, pixels, &trial)) continue;
        if (!found || trial.size() < out->size()) out->swap(trial);
        found = 1;
    }
    return found;
}

int KVwritepicture(const char *path, int rows, int cols, const uint16_t *pixels, uint32_t tag)
{
    std::vector<unsigned char> bytes;
    if (!KVencodepicture(rows, cols, pixels, tag, &bytes)) return 0;
    // Whole or not at all: a failure leaves no half picture, and the old file if there was one.
    return atomic_write(path, bytes.data(), bytes.size()) == 0 ? 1 : 0;
}
