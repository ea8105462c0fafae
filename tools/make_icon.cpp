// Draws the program's icon from the state map picture: every state and county pixel in
// one land colour, water and the background in another, the map scaled to fit a square of
// SIZE pixels, written as an indexed PNG by the platform's writer.
//
//   make_icon STMAP.PIC ICON.PNG [SIZE]
#include "platform/platform_internal.h"
#include "toolkit/file_handle.h"
#include "toolkit/picture_file.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Map pixel values (see the picture format): 0 is the background; above the counties come
// black, white and the class colours, which mark the frame and the legend, not land.
constexpr int LAST_COUNTY = 3141;

enum { SEA, LAND, COAST, FRAME, N_COLOURS };
const uint8_t Palette[N_COLOURS][3] = {
    {32, 56, 136},    // sea: the navy of the title bar, lightened
    {240, 216, 144},  // land
    {120, 88, 40},    // coast: land next to the sea
    {8, 24, 64},      // frame of the icon
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make_icon STMAP.PIC ICON.PNG [SIZE]\n");
        return 2;
    }
    const int size = argc == 4 ? std::atoi(argv[3]) : 64;
    if (size < 16 || size > 512) {
        std::fprintf(stderr, "make_icon: SIZE must be 16 to 512\n");
        return 2;
    }
    FileHandle f(std::fopen(argv[1], "rb"));
    if (!f) {
        std::fprintf(stderr, "make_icon: cannot open |%s|\n", argv[1]);
        return 1;
    }
    uint32_t tag;
    int rows, cols;
    read_picture_header(f.get(), &tag, &rows, &cols);
    if (rows <= 0 || cols <= 0 || cols > KVMAXPICTCOLS || !pict_runsize(tag)) {
        std::fprintf(stderr, "make_icon: |%s| is not a map picture\n", argv[1]);
        return 1;
    }
    // The run data follows the row table.
    std::fseek(f.get(), 8 + 2L * (rows + 1), SEEK_SET);
    std::vector<uint8_t> land(static_cast<size_t>(rows) * cols);
    std::vector<uint16_t> row(cols);
    for (int y = 0; y < rows; y++) {
        read_picture_row(f.get(), tag, cols, row.data());
        for (int x = 0; x < cols; x++) land[static_cast<size_t>(y) * cols + x] = row[x] >= 1 && row[x] <= LAST_COUNTY;
    }

    // Scaled to fit inside a one-pixel frame, centred; each icon pixel samples the middle of
    // the map area it covers.
    const int inner = size - 4;
    const double scale = static_cast<double>(cols) / inner > static_cast<double>(rows) / inner
                             ? static_cast<double>(cols) / inner
                             : static_cast<double>(rows) / inner;
    const int wd = static_cast<int>(cols / scale), ht = static_cast<int>(rows / scale);
    const int x0 = (size - wd) / 2, y0 = (size - ht) / 2;
    auto land_at = [&](int ix, int iy) {
        if (ix < 0 || iy < 0 || ix >= wd || iy >= ht) return false;
        int mx = static_cast<int>((ix + 0.5) * scale), my = static_cast<int>((iy + 0.5) * scale);
        return land[static_cast<size_t>(my < rows ? my : rows - 1) * cols + (mx < cols ? mx : cols - 1)] != 0;
    };
    std::vector<uint8_t> icon(static_cast<size_t>(size) * size, SEA);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            uint8_t &p = icon[static_cast<size_t>(y) * size + x];
            if (x == 0 || y == 0 || x == size - 1 || y == size - 1) {
                p = FRAME;
                continue;
            }
            int ix = x - x0, iy = y - y0;
            if (!land_at(ix, iy)) continue;
            bool coast = !land_at(ix - 1, iy) || !land_at(ix + 1, iy) || !land_at(ix, iy - 1) ||
                         !land_at(ix, iy + 1);
            p = coast ? COAST : LAND;
        }
    }
    if (!twp::write_png_indexed(argv[2], icon.data(), size, size, Palette, N_COLOURS)) {
        std::fprintf(stderr, "make_icon: cannot write |%s|\n", argv[2]);
        return 1;
    }
    return 0;
}
