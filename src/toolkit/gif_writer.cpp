#include "toolkit/gif_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int HASHSIZE = 9973;  // a prime well above the 4096 strings
constexpr int HASHSTEP = 2039;
constexpr int MAXSTR = 4096;    // 12-bit codes
constexpr uint16_t NOCODE = 0xFFFF;

constexpr uint32_t EMPTY = 0;
constexpr uint32_t ROOTKEY = 0xFFFFF;

// The encoder: the file being written, its screen and image, the bit packer and the string
// table. GIF_Create and GIF_CompressImage set what they use; GIF_Close frees and empties it.
struct GifEncoderState {
    FILE *OutFile = nullptr;
    int NumColors = 0;
    int BitsPrPrimColor = 0;
    unsigned ScreenWidth = 0, ScreenHeight = 0;
    unsigned char *GIFColorTable = nullptr;

    unsigned ImageLeft = 0, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;
    GIFPixelFunc GIFGetPixel = nullptr;
    int PixelMask = 0;  // keeps every pixel a valid colour index

    // Bit packer: codes gather in BitAcc (BitCount bits, least significant first) and whole
    // bytes move to Buffer[0 .. Index-1].
    unsigned char Buffer[256] = {};
    int Index = 0;
    uint32_t BitAcc = 0;
    int BitCount = 0;
    bool WriteFailed = false;

    // The string table. Each hash slot holds a string's code and, above it, the string's
    // prefix code and last character (prefix << 8 | character), so that a probe compares in
    // place. EMPTY (0) is an empty slot (no string has code 0 and a prefix). The
    // single-character strings have no prefix: their slots carry an all-ones key (ROOTKEY)
    // and codes below FirstFree, which no lookup accepts.
    uint32_t *StrHsh = nullptr;
    unsigned NumStrings = 0;
    unsigned FirstFree = 0;

    // In front of the hash table, each prefix remembers the last string found or added with
    // it (its character and code). Runs of one colour ask for the same string again and
    // again; the memo answers them without probing. Emptied with the table, so it never
    // disagrees. One word a prefix: the character above the code, all ones when nothing is
    // remembered.
    uint32_t Memo[MAXSTR] = {};

    // The row reader standing behind one pixel source (GIF_SetRowReader).
    GIFPixelFunc RowReaderPixel = nullptr;
    GIFRowFunc RowReader = nullptr;
};
GifEncoderState Gif;

constexpr FILE *&OutFile = Gif.OutFile;
constexpr int &NumColors = Gif.NumColors;
constexpr int &BitsPrPrimColor = Gif.BitsPrPrimColor;
constexpr unsigned &ScreenWidth = Gif.ScreenWidth, &ScreenHeight = Gif.ScreenHeight;
constexpr unsigned char *&GIFColorTable = Gif.GIFColorTable;
constexpr unsigned &ImageLeft = Gif.ImageLeft, &ImageTop = Gif.ImageTop;
constexpr unsigned &ImageWidth = Gif.ImageWidth, &ImageHeight = Gif.ImageHeight;
constexpr GIFPixelFunc &GIFGetPixel = Gif.GIFGetPixel;
constexpr int &PixelMask = Gif.PixelMask;
constexpr unsigned char (&Buffer)[256] = Gif.Buffer;
constexpr int &Index = Gif.Index;
constexpr uint32_t &BitAcc = Gif.BitAcc;
constexpr int &BitCount = Gif.BitCount;
constexpr bool &WriteFailed = Gif.WriteFailed;
constexpr uint32_t *&StrHsh = Gif.StrHsh;
constexpr unsigned &NumStrings = Gif.NumStrings;
constexpr unsigned &FirstFree = Gif.FirstFree;
constexpr uint32_t (&Memo)[MAXSTR] = Gif.Memo;
constexpr GIFPixelFunc &RowReaderPixel = Gif.RowReaderPixel;
constexpr GIFRowFunc &RowReader = Gif.RowReader;

inline uint32_t memo_of(unsigned c, unsigned code) { return c << 16 | code; }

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
    Index = 0;
    BitAcc = 0;
    BitCount = 0;
}

// A full buffer (255 bytes) goes out only when another byte needs room, so that exactly 255
// bytes of data make one block and nothing more.
inline void PutByte(unsigned char b)
{
    if (Index == 255) {
        WriteByte(255);
        Write(Buffer, 255);
        Index = 0;
    }
    Buffer[Index++] = b;
}

inline void WriteBits(unsigned bits, int numbits)
{
    BitAcc |= (bits & ((1u << numbits) - 1)) << BitCount;
    BitCount += numbits;
    while (BitCount >= 8) {
        PutByte(static_cast<unsigned char>(BitAcc));
        BitAcc >>= 8;
        BitCount -= 8;
    }
}

// The last, possibly short, sub-block, with the bits of a part-filled byte.
void ResetOutBitFile()
{
    if (BitCount > 0) PutByte(static_cast<unsigned char>(BitAcc));
    if (Index > 0) {
        WriteByte(static_cast<unsigned char>(Index));
        Write(Buffer, Index);
    }
    InitBitFile();
}

bool AllocStrtab()
{
    StrHsh = static_cast<uint32_t *>(std::malloc(HASHSIZE * sizeof(uint32_t)));
    return StrHsh != nullptr;
}

void FreeStrtab()
{
    std::free(StrHsh);
    StrHsh = nullptr;
}

// The probe sequence: steps of HASHSTEP around the table.
inline unsigned next_slot(unsigned h)
{
    h += HASHSTEP;
    return h >= HASHSIZE ? h - HASHSIZE : h;
}

// Adds the string (prefix, c) in hash slot h, which must be the empty slot that ends its
// probe sequence. Returns its code, or NOCODE when the table is full.
inline unsigned AddCharStringAt(unsigned h, unsigned prefix, unsigned c)
{
    if (NumStrings >= MAXSTR) return NOCODE;
    const uint32_t key = prefix == NOCODE ? ROOTKEY : (prefix << 8 | c);
    StrHsh[h] = key << 12 | NumStrings;
    return NumStrings++;
}

unsigned AddCharString(unsigned prefix, unsigned c)
{
    unsigned h = ((c << 8) ^ prefix) % HASHSIZE;
    while (StrHsh[h] != EMPTY) h = next_slot(h);
    return AddCharStringAt(h, prefix, c);
}

// The code of the string (prefix, c), or NOCODE; then *empty is the slot where it would go.
inline unsigned FindCharString(unsigned prefix, unsigned c, unsigned *empty)
{
    if (prefix == NOCODE) return c;
    const uint32_t key = prefix << 8 | c;
    for (unsigned h = ((c << 8) ^ prefix) % HASHSIZE;; h = next_slot(h)) {
        const uint32_t slot = StrHsh[h];
        if (slot == EMPTY) {
            *empty = h;
            return NOCODE;
        }
        if (slot >> 12 == key && (slot & 0xFFF) >= FirstFree) return slot & 0xFFF;
    }
}

void ClearStrtab(int codesize)
{
    NumStrings = 0;
    std::memset(StrHsh, 0, HASHSIZE * sizeof(uint32_t));
    std::memset(Memo, 0xFF, sizeof Memo);
    FirstFree = (1u << codesize) + 2;
    for (unsigned i = 0; i < FirstFree; i++) AddCharString(NOCODE, i);
}

int LZW_Compress(int codesize)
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

    // The pixels of the image, row by row, each row left to right, each reduced to a colour
    // of the table. A row is fetched whole (through the source's row reader when it has one),
    // then compressed. Kept in locals: the pixel source may touch any global.
    const GIFPixelFunc getpixel = GIFGetPixel;
    const GIFRowFunc rowreader = getpixel == RowReaderPixel ? RowReader : nullptr;
    const unsigned mask = static_cast<unsigned>(PixelMask);
    const int left = static_cast<int>(ImageLeft), top = static_cast<int>(ImageTop);
    const int width = static_cast<int>(ImageWidth), height = static_cast<int>(ImageHeight);
    std::vector<unsigned char> row(static_cast<size_t>(width > 0 ? width : 1));
    unsigned prefix = NOCODE;
    for (int y = top; y < top + height && !WriteFailed; y++) {
        if (rowreader)
            rowreader(left, y, width, row.data());
        else
            for (int i = 0; i < width; i++) row[i] = static_cast<unsigned char>(static_cast<unsigned>(getpixel(left + i, y)) & mask);
        int i = 0;
        if (prefix == NOCODE && width > 0) prefix = row[i++] & mask;  // the first pixel: a string of one
        for (; i < width; i++) {
            const unsigned c = row[i] & mask;
            const uint32_t memo = Memo[prefix];
            if (memo >> 16 == c) {
                prefix = memo & 0xFFFF;
                continue;
            }
            unsigned slot = 0;
            const unsigned found = FindCharString(prefix, c, &slot);
            if (found != NOCODE) {
                Memo[prefix] = memo_of(c, found);
                prefix = found;
                continue;
            }
            WriteBits(prefix, numbits);
            // A full table returns NOCODE, which is above every limit: it always ends in a clear.
            const unsigned code = AddCharStringAt(slot, prefix, c);
            if (code != NOCODE) Memo[prefix] = memo_of(c, code);
            if (code > limit) {
                if (++numbits > 12) {
                    WriteBits(clearcode, numbits - 1);
                    ClearStrtab(codesize);
                    numbits = codesize + 1;
                }
                limit = (1u << numbits) - 1;
            }
            prefix = c;
        }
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

int GIF_Create(FILE *out, int width, int height, int numcolors, int colorres)
{
    gif_writer_reset();
    if (numcolors > 256) numcolors = 256;  // the most a GIF colour table holds
    NumColors = numcolors > 0 ? 1 << BitsNeeded(static_cast<unsigned>(numcolors)) : 0;
    BitsPrPrimColor = colorres;
    ScreenWidth = static_cast<unsigned>(width);
    ScreenHeight = static_cast<unsigned>(height);

    OutFile = out;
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

    GIFGetPixel = getpixel;
    PixelMask = (NumColors > 0 ? NumColors : 1 << codesize) - 1;
    const int rc = LZW_Compress(codesize);
    if (rc != KVGIF_OK) return rc;
    return WriteByte(0) ? KVGIF_OK : KVGIF_ERRWRITE;
}

void GIF_SetRowReader(GIFPixelFunc getpixel, GIFRowFunc rows)
{
    RowReaderPixel = rows ? getpixel : nullptr;
    RowReader = getpixel ? rows : nullptr;
}

int GIF_Close()
{
    if (!OutFile) return KVGIF_ERRWRITE;
    WriteByte(0x3B);
    const bool flushed = WriteFailed || std::fflush(OutFile) == 0;
    OutFile = nullptr;
    std::free(GIFColorTable);
    GIFColorTable = nullptr;
    return (WriteFailed || !flushed) ? KVGIF_ERRWRITE : KVGIF_OK;
}

void gif_writer_reset()
{
    OutFile = nullptr;
    std::free(GIFColorTable);
    GIFColorTable = nullptr;
    FreeStrtab();
    NumColors = 0;
    BitsPrPrimColor = 0;
    ScreenWidth = ScreenHeight = 0;
    GIFGetPixel = nullptr;
    RowReaderPixel = nullptr;
    RowReader = nullptr;
    WriteFailed = false;
    InitBitFile();
}
