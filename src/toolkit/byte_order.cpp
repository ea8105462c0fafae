#include "toolkit/byte_order.h"

#include <utility>

static const uint16_t Etester = 256;

static bool big_endian_host() { return reinterpret_cast<const unsigned char *>(&Etester)[0] == 1; }

static void reverse_bytes(unsigned char *p, int n)
{
    for (int i = 0; i < n / 2; i++) std::swap(p[i], p[n - 1 - i]);
}

int fread_short(void *ptr, FILE *fp)
{
    if (std::fread(ptr, 2, 1, fp) != 1) return 0;
    if (big_endian_host()) reverse_bytes(static_cast<unsigned char *>(ptr), 2);
    return 1;
}

int fread_long(void *ptr, FILE *fp)
{
    if (std::fread(ptr, 4, 1, fp) != 1) return 0;
    if (big_endian_host()) reverse_bytes(static_cast<unsigned char *>(ptr), 4);
    return 1;
}

int twiddle_long(void *ptr)
{
    if (big_endian_host()) reverse_bytes(static_cast<unsigned char *>(ptr), 4);
    return 1;
}

uint16_t twiddled_short(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
