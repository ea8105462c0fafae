// Little-endian numbers of picture and database files, on a host of either byte order.
#pragma once

#include <cstdint>
#include <cstdio>

// Read 2 or 4 bytes into ptr, in host order. 1 on success, 0 if the bytes are not there.
int fread_short(void *ptr, FILE *fp);
int fread_long(void *ptr, FILE *fp);
// Turns a 4-byte little-endian value already in memory into host order. Returns 1.
int twiddle_long(void *ptr);
// The 16-bit value of the two bytes at p, low byte first.
uint16_t twiddled_short(const unsigned char *p);
