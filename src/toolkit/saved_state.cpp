// File helpers, and the saved state of windows, buttons, menus and items: a run of 4-byte
// little-endian integers in table order, with no header and no counts.
#include "toolkit/toolkit.h"

#include "toolkit/log.h"

#include <cstdint>
#include <string>

constexpr size_t KV_MAX_PATH = 254;
constexpr char PATH_SEPARATOR = '/';

FILE *KVopen(const char *filename, const char *mode)
{
    if (!filename || !mode) return nullptr;
    std::string name(filename);
    if (name.size() > KV_MAX_PATH) return nullptr;
    for (char &c : name)
        if (c == '/') c = PATH_SEPARATOR;
    return std::fopen(name.c_str(), mode);
}

long KVfilesize(FILE *stream)
{
    long here = stream ? std::ftell(stream) : -1;
    if (!stream || std::fseek(stream, 0, SEEK_END) != 0) {
        KVelog(-1, "Error: KVfilesize unable to determine file size.");
        return -1;
    }
    long size = std::ftell(stream);
    std::fseek(stream, here < 0 ? 0 : here, SEEK_SET);
    return size;
}

static bool write_int(FILE *fp, int v)
{
    uint32_t u = static_cast<uint32_t>(v);
    unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                          static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return fp && std::fwrite(b, 1, 4, fp) == 4;
}

static bool read_int(FILE *fp, int &v)
{
    unsigned char b[4];
    if (!fp || std::fread(b, 1, 4, fp) != 4) return false;
    uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    v = static_cast<int32_t>(u);
    return true;
}

int KVsavewindows(FILE *fptr)
{
    const char *err = "Error while saving state of program.";
    for (int w = 0; w < InfState.numwindows; w++) {
        if (!write_int(fptr, Win[w].active))
            KVelog(0, "Error while saving state of program.  Win[%d].active\n", w);
        for (int b = 0; b < Win[w].numbuttons; b++)
            if (!write_int(fptr, Win[w].wb[b].active))
                KVelog(0, "%sWin[%d].wb[%d].active\n", err, w, b);
    }
    for (int m = 0; m < InfState.numpopups; m++) {
        if (!write_int(fptr, Popups[m].active)) KVelog(0, "%sPopups[%d].active \n", err, m);
        for (int i = 0; i < Popups[m].numitems; i++) {
            if (!write_int(fptr, Popups[m].item[i].active))
                KVelog(0, "%sPopups[%d].item[%d].active\n", err, m, i);
            if (!write_int(fptr, Popups[m].item[i].checked))
                KVelog(0, "%sPopups[%d].item[%d].checked\n", err, m, i);
        }
    }
    return 1;
}

int KVloadwindows(FILE *fptr)
{
    const char *err = "Error while loading saved state of program.";
    int v = 0;
    for (int w = 0; w < InfState.numwindows; w++) {
        if (read_int(fptr, v))
            Win[w].active = v;
        else
            KVelog(0, "%sWin[%d].active\n", err, w);
        for (int b = 0; b < Win[w].numbuttons; b++) {
            if (read_int(fptr, v))
                Win[w].wb[b].active = static_cast<ButtonStatusType>(v);
            else
                KVelog(0, "%sWin[%d].wb[%d].active\n", err, w, b);
        }
    }
    for (int m = 0; m < InfState.numpopups; m++) {
        if (read_int(fptr, v))
            Popups[m].active = v;
        else
            KVelog(0, "%sPopups[%d].active \n", err, m);
        for (int i = 0; i < Popups[m].numitems; i++) {
            if (read_int(fptr, v))
                Popups[m].item[i].active = static_cast<ButtonStatusType>(v);
            else
                KVelog(0, "%sPopups[%d].item[%d].active\n", err, m, i);
            if (read_int(fptr, v))
                Popups[m].item[i].checked = v;
            else
                KVelog(0, "%sPopups[%d].item[%d].checked\n", err, m, i);
        }
    }
    return 1;
}
