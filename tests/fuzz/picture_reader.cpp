// Fuzz target for the picture file reader: the header, KVgetfilepixel on several rows and
// columns (inside, at the edges, past the end), the sequential row decoder, and KVinitpic with
// KVgetpixel. Bad files may end in the specified fatal messages (caught here through the
// fatal hook); anything else must return normally without touching memory out of bounds.
#include "toolkit/log.h"
#include "toolkit/picture_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Fatal {};
void throwing_hook(int) { throw Fatal{}; }

void init_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    setenv("TARNWICK_HEADLESS", "1", 1);  // a fatal error must not sleep
    KVset_fatal_hook(throwing_hook);        // error.log is written to the working directory
}

// Reads pixels x .. x+n-1 of row y into a buffer of exactly n values.
void file_pixels(FILE *fp, int x, int y, int n)
{
    if (n <= 0) return;
    std::vector<uint16_t> buf(n, 0xABCD);
    KVgetfilepixel(fp, x, y, buf.data(), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    init_once();
    std::vector<unsigned char> bytes(data, data + size);
    FILE *fp = size ? fmemopen(bytes.data(), size, "rb") : std::tmpfile();
    if (!fp) return 0;

    int rows = 0, cols = 0;
    try {
        KVgetfilepictspecs(fp, &rows, &cols);
        const int picks = size > 8 ? data[size - 1] % 7 : 0;  // a position that depends on the input
        file_pixels(fp, 0, 0, cols);
        file_pixels(fp, cols / 2, rows / 2, cols - cols / 2);
        file_pixels(fp, cols - 1, rows - 1, 1);
        file_pixels(fp, cols > 3 ? cols - 3 : 0, rows > 1 ? rows - 2 : 0, 9);  // past the row's end
        file_pixels(fp, 0, rows, 2);                                          // one row too far
        file_pixels(fp, cols, 0, 2);                                          // one column too far
        file_pixels(fp, picks * cols / 7, picks * rows / 7, 1 + picks);
    } catch (const Fatal &) {
        // the header could not be read, an unknown tag or a row before the file's start
    }

    // The sequential decoder, from the start of the run data, over the first rows.
    try {
        KVgetfilepictspecs(fp, &rows, &cols);
        uint32_t tag = size >= 4 ? (data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24) : 0;
        if (std::fseek(fp, 8 + 2 * (static_cast<long>(rows) + 1), SEEK_SET) == 0 && cols > 0) {
            std::vector<uint16_t> row(cols);
            for (int y = 0; y < rows && y < 64; y++)
                if (!read_picture_row(fp, tag, cols, row.data())) break;
        }
    } catch (const Fatal &) {
    }

    // The whole picture in memory.
    const long need = KVpicmemsize(fp);
    std::vector<uint16_t> mem(static_cast<size_t>(need) / 2 + 1);
    KVPicture pic;
    if (KVinitpic(fp, &pic, reinterpret_cast<unsigned char *>(mem.data()))) {
        const int r = pic.rows, c = pic.cols;
        for (int y : {0, r / 3, r - 1, r}) {
            std::vector<uint16_t> buf(c + 4);
            KVgetpixel(&pic, -2, y, buf.data(), c + 4);
            uint16_t one;
            KVgetpixel(&pic, c / 2, y, &one, 1);
        }
    }
    std::fclose(fp);
    KVreset_logs();
    return 0;
}
