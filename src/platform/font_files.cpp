// The two font files, built into the program: text needs no file of the system at run
// time and start-up reads no font (opening one from disk cost thousands of small reads
// and seeks). The build names the files (TW_REGULAR_FONT_FILE, TW_BOLD_FONT_FILE).
#include "platform/platform_internal.h"

// Each file's bytes between a begin and an end label, in the read-only data.
#define TW_EMBED(name, file)                                                  \
    asm(".section .rodata\n"                                                  \
        ".global " #name "_begin\n"                                           \
        ".global " #name "_end\n"                                             \
        ".balign 16\n" #name "_begin:\n"                                      \
        ".incbin \"" file "\"\n" #name "_end:\n"                              \
        ".previous\n");                                                       \
    extern "C" const unsigned char name##_begin[], name##_end[];

TW_EMBED(tw_regular_font, TW_REGULAR_FONT_FILE)
TW_EMBED(tw_bold_font, TW_BOLD_FONT_FILE)

namespace twp {

FontFile regular_font_file()
{
    return {tw_regular_font_begin, static_cast<size_t>(tw_regular_font_end - tw_regular_font_begin)};
}

FontFile bold_font_file() { return {tw_bold_font_begin, static_cast<size_t>(tw_bold_font_end - tw_bold_font_begin)}; }

}  // namespace twp
