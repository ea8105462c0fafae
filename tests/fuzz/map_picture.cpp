// Fuzz target: an arbitrary file drawn as a map picture, the way the maps draw it (the state
// map with and without state borders, the county map magnified with offsets taken from the
// input), and through the toolkit's picture drawing from the file and from memory. A bad
// picture may end in one of the reader's fatal messages (caught here); anything else must
// draw without touching memory out of bounds. Fields are small and pictures larger than
// 64 x 96 are passed over, so that a run takes well under a millisecond: the readers'
// paths are the same for a small picture and a large one.
#include "fuzz_support.h"

#include "app/data/config.h"
#include "app/data/data_model.h"
#include "app/views/map_drawing.h"
#include "toolkit/command_table.h"
#include "toolkit/file_handle.h"
#include "toolkit/log.h"
#include "toolkit/picture_file.h"
#include "toolkit/toolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {


const char *const Interface = R"(
(mapcol0 63 0 0)
(mapcol1 0 63 0)
(mapcol2 0 0 63)
(mapcol3 63 63 0)
(mapcol4 0 63 63)
(HighlightBdr 63 32 0)
(mapbrdrcolor 20 20 20)
ALIAS(notypecol lgray)
ALIAS(badpixcol peach)
WINDOW(root 0 0 640 480 black lgray black 0 0 0)
WINDOW(Map 0 240 640 240 black lgray black 1 0 0)
FIELD(StMap 8 12 40 30 white)
FIELD(CntyMap 56 12 48 36 white)
)";

// error.log and the pictures are written in the working directory.
void init_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::start_toolkit("fuzz_map.inf", Interface);
    HighlightBorderColor = static_cast<unsigned char>(KVconvertcolor("HighlightBdr"));
    BorderColor = static_cast<unsigned char>(KVconvertcolor("mapbrdrcolor"));

    // 40 counties in four states, coloured by class.
    NumCounties = 40;
    County.assign(NumCounties, Countyrec{});
    for (int i = 0; i < NumCounties; i++) County[i].fips = static_cast<uint16_t>((1 + i / 10) * 1000 + 2 * (i % 10) + 1);
    CCDBColor.assign(57, 255);
    for (int i = 0; i < 50; i += 2) CCDBColor[i] = static_cast<unsigned char>(8 + i % 5);
}

int colour_of(int v) { return v * 7; }
int scaled_colour(int v, int col, int row, int repeat) { return v + col + row + repeat; }

constexpr int MAX_ROWS = 64, MAX_COLS = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    init_once();
    fuzz::write_bytes("fuzz_map.pic", data, size);
    const int pick = size ? data[size - 1] : 0;
    // Rows and columns are the little-endian words after the 4-byte tag; a shorter header
    // goes on to the readers, which must refuse it. One width past the widest drawable
    // stays, for the refusal of wide pictures.
    if (size >= 8) {
        const int rows = data[4] + 256 * data[5], cols = data[6] + 256 * data[7];
        if (rows > MAX_ROWS || (cols > MAX_COLS && cols != KVMAXPICTCOLS + 1)) return 0;
    }

    KVsetcurrentnamedwindow("Map");
    try {
        StateBorder = 1;
        draw_map(CNTY, 0, 0, 0, 0, 1, "StMap", 5000, 2, CCDBColor.data(), "fuzz_map.pic");
        StateBorder = 0;
        draw_map(STATE, 0, 0, 0, 0, 1, "StMap", 5000, 2, CCDBColor.data(), "fuzz_map.pic");
        draw_map(CNTY, pick % 37, pick % 23, 0, 0, 1 + pick % 8, "CntyMap", pick % 41, 5000, CCDBColor.data(),
                 "fuzz_map.pic");
    } catch (const fuzz::Fatal &) {
        // a header cut short or an unknown tag
    }

    FileHandle fp(std::fopen("fuzz_map.pic", "rb"));
    if (!fp) return 0;
    try {
        KVsetcurrentnamedwindow("root");
        KVwdrawfilepict(fp.get(), 0, 0, 40, 30, pick % 5, pick % 3, nullptr);
        KVwdrawfilepict(fp.get(), 10, 10, 20, 20, 0, 0, colour_of);
    } catch (const fuzz::Fatal &) {
        // as above, or more columns than drawing handles
    }
    const long need = KVpicmemsize(fp.get());
    std::vector<uint16_t> mem(static_cast<size_t>(need) / 2 + 1);
    KVPicture pic;
    if (KVinitpic(fp.get(), &pic, reinterpret_cast<unsigned char *>(mem.data()))) {
        try {
            KVwdrawpict(&pic, 0, 0, 48, 36, pick % 4, pick % 6, 1 + pick % 5, scaled_colour);
            KVwdrawpict(&pic, 5, 5, 30, 20, 0, 0, 1, nullptr);
        } catch (const fuzz::Fatal &) {
        }
    }
    KVreset_logs();
    return 0;
}
