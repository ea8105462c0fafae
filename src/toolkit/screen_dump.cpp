#include "toolkit/screen_dump.h"

#include <cstdio>
#include <sys/stat.h>

const char *dump_extension(int filetype)
{
    switch (filetype) {
    case 1: return ".bmp";
    case 2:
    case 3: return ".ps";
    case 4: return ".gif";
    default: return nullptr;
    }
}

int find_dump_name(const char *base, const char *ext, char *fname)
{
    for (int n = 0; n <= 99; n++) {
        char name[81];
        const int len = std::snprintf(name, sizeof name, "%s%02d%s", base, n, ext);
        if (len < 0 || len >= static_cast<int>(sizeof name)) return 0;
        // Any directory entry counts as taken, readable or not, so that a dump never
        // overwrites a file (or follows a dangling link) it could not open for reading.
        struct stat st;
        if (lstat(name, &st) == 0) continue;
        std::snprintf(fname, 81, "%s", name);
        return 1;
    }
    return 0;
}
