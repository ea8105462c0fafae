// giflib encoding a 640x480 16-colour screen, the reference our GIF writer is measured by.
#pragma once

#ifdef TW_HAVE_GIFLIB
#include <gif_lib.h>

namespace tw_bench {

// palette6: 16 entries of 6-bit red, green and blue (scaled to 8 bits as our writer does);
// row(y, buf) returns screen row y (640 palette indexes), in buf or elsewhere.
template <class RowFn>
bool giflib_encode(const char *path, const unsigned char *palette6, RowFn row)
{
    GifColorType colors[16];
    for (int i = 0; i < 16; i++) {
        colors[i].Red = static_cast<GifByteType>(palette6[3 * i] * 255 / 63);
        colors[i].Green = static_cast<GifByteType>(palette6[3 * i + 1] * 255 / 63);
        colors[i].Blue = static_cast<GifByteType>(palette6[3 * i + 2] * 255 / 63);
    }
    int err = 0;
    GifFileType *gif = EGifOpenFileName(path, false, &err);
    if (!gif) return false;
    ColorMapObject *map = GifMakeMapObject(16, colors);
    bool ok = EGifPutScreenDesc(gif, 640, 480, 6, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr) == GIF_OK;
    unsigned char buf[640];
    for (int y = 0; y < 480 && ok; y++) ok = EGifPutLine(gif, row(y, buf), 640) == GIF_OK;
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &err) == GIF_OK && ok;
}

}  // namespace tw_bench
#endif
