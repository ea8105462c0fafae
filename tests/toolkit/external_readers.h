// Runs the independent image readers installed from Debian (giflib's tools, ImageMagick,
// Ghostscript) so that our files are judged by code that is not ours.
#pragma once

#include <cctype>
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

// Renders a PostScript file with Ghostscript on a letter page (the page our EPS dumps are
// laid out for) at 72 dpi without smoothing. Returns the page as RGB triples, row by row
// (*width pixels a row), or "" when it could not be rendered; *status gets gs's exit status.
inline std::string render_letter_page(const std::string &file, int *width, int *status = nullptr)
{
    run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r72 -sPAPERSIZE=letter -dFIXEDMEDIA "
        "-dGraphicsAlphaBits=1 -dTextAlphaBits=1 -sOutputFile=page.ppm " + file,
        status);
    std::string ppm;
    if (FILE *f = std::fopen("page.ppm", "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) ppm.append(buf, n);
        std::fclose(f);
    }
    // P6 header: four fields separated by white space, with # comments between them.
    int fields[3], nfields = 0;
    size_t at = 2;
    while (nfields < 3 && at < ppm.size()) {
        if (ppm[at] == '#') at = ppm.find('\n', at);
        else if (std::isspace(static_cast<unsigned char>(ppm[at]))) at++;
        else {
            size_t used = 0;
            fields[nfields++] = std::stoi(ppm.substr(at, 12), &used);
            at += used;
        }
    }
    if (nfields < 3 || at == std::string::npos || ppm.compare(0, 2, "P6") != 0) return "";
    *width = fields[0];
    const size_t bytes = static_cast<size_t>(fields[0]) * fields[1] * 3;
    if (ppm.size() < at + 1 + bytes) return "";
    return ppm.substr(at + 1, bytes);
}

}  // namespace tw_readers
