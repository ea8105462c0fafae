// A FILE that closes itself, so that every early return and every fatal error raised as
// an exception (tests, fuzzing) leaves no file open.
#pragma once

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(FILE *fp) const
    {
        if (fp) std::fclose(fp);
    }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

inline FileHandle open_file(const char *path, const char *mode)
{
    return FileHandle(std::fopen(path, mode));
}
