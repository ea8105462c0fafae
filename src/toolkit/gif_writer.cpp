#include "toolkit/gif_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int HASHSIZE = 9973;  // a prime well above the 4096 strings
constexpr int HASHSTEP = 2039;
constexpr int MAXSTR = 4096;    // 12-bit codes
constexpr uint16_t NOCODE = 0xFFFF;

FILE *OutFile = nullptr;
int NumColors = 0;
int BitsPrPrimColor = 0;
unsigned ScreenWidth = 0, ScreenHeight = 0;
unsigned char *GIFColorTable = nullptr;

unsigned ImageLeft, ImageTop, ImageWidth, ImageHeight;
unsigned RelPixX, RelPixY;
GIFPixelFunc GIFGetPixel = nullptr;
int PixelMask = 0;  // keeps every pixel a valid colour index

// Bit packer: Buffer[Index] is the byte being filled, BitsLeft its free bits.
unsigned char Buffer[256];
int Index, BitsLeft;
bool WriteFailed;

unsigned char *StrChr = nullptr;
uint16_t *StrNxt = nullptr;
uint16_t *StrHsh = nullptr;
unsigned NumStrings;

bool Write(const void *buf, size_t len)
{
    if (WriteFailed) return false;
    if (std::fwrite(buf, 1, len, OutFile) != len) WriteFailed = true;
    return !WriteFailed;
}

bool WriteByte(unsigned char b) { return Write(&b, 1); }

bool WriteWord(unsigned w)
{
    const unsigned char b[2] = {static_cast<unsigned char>(w & 0xFF), static_cast<unsigned char>((w >> 8) & 0xFF)};
    return Write(b, 2);
}

void InitBitFile()
{
    Buffer[0] = 0;
    Index = 0;
    BitsLeft = 8;
}

// Least significant bit first. A full buffer goes out only when the next piece needs room,
// so that exactly 255 bytes of data make one block and nothing more.
void WriteBits(unsigned bits, int numbits)
{
    while (numbits > 0) {
        if (BitsLeft == 0) {
            Buffer[++Index] = 0;
            BitsLeft = 8;
        }
        if (Index == 255) {
            WriteByte(255);
            Write(Buffer, 255);
            Buffer[0] = 0;
            Index = 0;
        }
        const int take = numbits < BitsLeft ? numbits : BitsLeft;
        Buffer[Index] |= static_cast<unsigned char>((bits & ((1u << take) - 1)) << (8 - BitsLeft));
        bits >>= take;
        numbits -= take;
        BitsLeft -= take;
    }
}

// The last, possibly short, sub-block.
void ResetOutBitFile()
{
    const int count = Index + (BitsLeft < 8 ? 1 : 0);
    if (count > 0) {
        WriteByte(static_cast<unsigned char>(count));
        Write(Buffer, count);
    }
    InitBitFile();
}

bool AllocStrtab()
{
    StrChr = static_cast<unsigned char *>(std::malloc(MAXSTR));
    StrNxt = static_cast<uint16_t *>(std::malloc(MAXSTR * sizeof(uint16_t)));
    StrHsh = static_cast<uint16_t *>(std::malloc(HASHSIZE * sizeof(uint16_t)));
    return StrChr && StrNxt && StrHsh;
}

void FreeStrtab()
{
    std::free(StrChr);
    std::free(StrNxt);
    std::free(StrHsh);
    StrChr = nullptr;
    StrNxt = nullptr;
    StrHsh = nullptr;
}

unsigned AddCharString(unsigned prefix, unsigned c)
{
    if (NumStrings >= MAXSTR) return NOCODE;
    unsigned h = ((c << 8) ^ prefix) % HASHSIZE;
    while (StrHsh[h] != NOCODE) h = (h + HASHSTEP) % HASHSIZE;
    StrHsh[h] = static_cast<uint16_t>(NumStrings);
    StrChr[NumStrings] = static_cast<unsigned char>(c);
    StrNxt[NumStrings] = static_cast<uint16_t>(prefix);
    return NumStrings++;
}

unsigned FindCharString(unsigned prefix, unsigned c)
{
    if (prefix == NOCODE) return c;
    unsigned h = (c << 8) ^ prefix;
    for (;;) {
        h %= HASHSIZE;
        const unsigned code = StrHsh[h];
        if (code == NOCODE) return NOCODE;
        if (StrNxt[code] == prefix && StrChr[code] == c) return code;
        h += HASHSTEP;
    }
}

void ClearStrtab(int codesize)
{
    NumStrings = 0;
    std::memset(StrHsh, 0xFF, HASHSIZE * sizeof(uint16_t));
    const unsigned n = (1u << codesize) + 2;
    for (unsigned i = 0; i < n; i++) AddCharString(NOCODE, i);
}

int InputByte()
{
    if (RelPixY >= ImageHeight) return -1;
    const int v = GIFGetPixel(static_cast<int>(ImageLeft + RelPixX), static_cast<int>(ImageTop + RelPixY)) & PixelMask;
    if (++RelPixX >= ImageWidth) {
        RelPixX = 0;
        RelPixY++;
    }
    return v;
}

int LZW_Compress(int codesize, int (*inputbyte)())
{
    InitBitFile();
    const unsigned clearcode = 1u << codesize;
    const unsigned endcode = clearcode + 1;
    int numbits = codesize + 1;
    unsigned limit = (1u << numbits) - 1;

    if (!AllocStrtab()) {
        FreeStrtab();
        return KVGIF_OUTMEM;
    }
    ClearStrtab(codesize);
    WriteBits(clearcode, numbits);

    unsigned prefix = NOCODE;
    int c;
    while ((c = inputbyte()) != -1 && !WriteFailed) {
        const unsigned found = FindCharString(prefix, static_cast<unsigned>(c));
        if (found != NOCODE) {
            prefix = found;
            continue;
        }
        WriteBits(prefix, numbits);
        // A full table returns NOCODE, which is above every limit: it always ends in a clear.
        if (AddCharString(prefix, static_cast<unsigned>(c)) > limit) {
            if (++numbits > 12) {
                WriteBits(clearcode, numbits - 1);
                ClearStrtab(codesize);
                numbits = codesize + 1;
            }
            limit = (1u << numbits) - 1;
        }
        prefix = static_cast<unsigned>(c);
    }
    if (prefix != NOCODE) {
        WriteBits(prefix, numbits);
        // A reader adds one more string when it takes in that last code, and widens its
        // codes if that string fills the current width: the end code must follow suit.
        if (NumStrings > limit && numbits < 12) numbits++;
    }
    WriteBits(endcode, numbits);
    ResetOutBitFile();
    FreeStrtab();
    return WriteFailed ? KVGIF_ERRWRITE : KVGIF_OK;
}

}  // namespace

int BitsNeeded(unsigned n)
{
    if (n == 0) return 0;
    int bits = 1;
    for (unsigned v = n - 1; v > 1; v >>= 1) bits++;
    return bits;
}

int GIF_Create(const char *filename, int width, int height, int numcolors, int colorres)
{
    gif_writer_reset();
    NumColors = numcolors > 0 ? 1 << BitsNeeded(static_cast<unsigned>(numcolors)) : 0;
    BitsPrPrimColor = colorres;
    ScreenWidth = static_cast<unsigned>(width);
    ScreenHeight = static_cast<unsigned>(height);

    OutFile = std::fopen(filename, "wb");
    if (!OutFile) return KVGIF_ERRCREATE;
    WriteFailed = false;

    unsigned char flags = static_cast<unsigned char>(((colorres - 1) & 7) << 4);
    if (NumColors > 0) flags |= 0x80 | ((BitsNeeded(static_cast<unsigned>(NumColors)) - 1) & 7);
    Write("GIF87a", 6);
    WriteWord(ScreenWidth);
    WriteWord(ScreenHeight);
    WriteByte(flags);
    WriteByte(0);  // background colour index
    WriteByte(0);  // pixel aspect ratio
    if (WriteFailed) return KVGIF_ERRWRITE;

    if (NumColors > 0) {
        GIFColorTable = static_cast<unsigned char *>(std::calloc(static_cast<size_t>(NumColors) * 3, 1));
        if (!GIFColorTable) return KVGIF_OUTMEM;
    }
    return KVGIF_OK;
}

void GIF_SetColor(int colornum, int red, int green, int blue)
{
    if (!GIFColorTable || colornum < 0 || colornum >= NumColors) return;
    const long maxcolor = (1L << BitsPrPrimColor) - 1;
    if (maxcolor <= 0) return;
    unsigned char *p = GIFColorTable + 3 * colornum;
    p[0] = static_cast<unsigned char>(red * 255L / maxcolor);
    p[1] = static_cast<unsigned char>(green * 255L / maxcolor);
    p[2] = static_cast<unsigned char>(blue * 255L / maxcolor);
}

int GIF_CompressImage(int left, int top, int width, int height, GIFPixelFunc getpixel)
{
    if (!OutFile) return KVGIF_ERRWRITE;
    if (width < 0) {
        width = static_cast<int>(ScreenWidth);
        left = 0;
    }
    if (height < 0) {
        height = static_cast<int>(ScreenHeight);
        top = 0;
    }
    if (left < 0) left = 0;
    if (top < 0) top = 0;

    if (NumColors > 0 && !Write(GIFColorTable, static_cast<size_t>(NumColors) * 3)) return KVGIF_ERRWRITE;

    ImageLeft = static_cast<unsigned>(left);
    ImageTop = static_cast<unsigned>(top);
    ImageWidth = static_cast<unsigned>(width);
    ImageHeight = static_cast<unsigned>(height);
    WriteByte(0x2C);
    WriteWord(ImageLeft);
    WriteWord(ImageTop);
    WriteWord(ImageWidth);
    WriteWord(ImageHeight);
    WriteByte(0);  // no local table, not interlaced
    int codesize = BitsNeeded(static_cast<unsigned>(NumColors));
    if (codesize < 2) codesize = 2;  // the smallest the format allows
    WriteByte(static_cast<unsigned char>(codesize));
    if (WriteFailed) return KVGIF_ERRWRITE;

    RelPixX = 0;
    RelPixY = 0;
    GIFGetPixel = getpixel;
    PixelMask = (NumColors > 0 ? NumColors : 1 << codesize) - 1;
    // An empty image still gets its clear and end codes, but no pixel.
    if (ImageWidth == 0) ImageHeight = 0;
    const int rc = LZW_Compress(codesize, InputByte);
    if (rc != KVGIF_OK) return rc;
    return WriteByte(0) ? KVGIF_OK : KVGIF_ERRWRITE;
}

int GIF_Close()
{
    if (!OutFile) return KVGIF_ERRWRITE;
    WriteByte(0x3B);
    const bool closed = std::fclose(OutFile) == 0;
    OutFile = nullptr;
    std::free(GIFColorTable);
    GIFColorTable = nullptr;
    return (WriteFailed || !closed) ? KVGIF_ERRWRITE : KVGIF_OK;
}

void gif_writer_reset()
{
    if (OutFile) std::fclose(OutFile);
    OutFile = nullptr;
    std::free(GIFColorTable);
    GIFColorTable = nullptr;
    FreeStrtab();
    NumColors = 0;
    BitsPrPrimColor = 0;
    ScreenWidth = ScreenHeight = 0;
    GIFGetPixel = nullptr;
    WriteFailed = false;
    InitBitFile();
}
