// Runs the independent image readers installed from Debian (giflib's tools, ImageMagick,
// Ghostscript) so that our files are judged by code that is not ours.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace tw_readers {

inline bool have(const char *program)
{
    const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Standard output (and, with merge_stderr, standard error) of a shell command; *status gets
// its exit status.
inline std::string run(const std::string &cmd, int *status = nullptr, bool merge_stderr = false)
{
    const std::string full = merge_stderr ? cmd + " 2>&1" : cmd + " 2>/dev/null";
    FILE *p = popen(full.c_str(), "r");
    std::string out;
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace tw_readers
