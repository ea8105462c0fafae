#include "platform/platform.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

void closegraph() {}

void KVdelay(int ms)
{
    // Headless runs (tests, fuzzing) keep virtual time and never sleep.
    const char *h = std::getenv("TARNWICK_HEADLESS");
    if (h && *h && *h != '0') return;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int KVstricmp(const char *s1, const char *s2)
{
    for (;; s1++, s2++) {
        int c1 = std::tolower(static_cast<unsigned char>(*s1));
        int c2 = std::tolower(static_cast<unsigned char>(*s2));
        if (c1 != c2) return c2 > c1 ? -1 : 1;
        if (c1 == 0) return 0;
    }
}
