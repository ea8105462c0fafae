// Placeholder until the scroll bars are built.
#include "app/views/scroll_bars.h"

ThumbButtonRec ThumbButtonRecs[NUM_SCROLL_BARS];

void scroll_setup(int, int, const char *, const char *, ThumbButtonRec *, const char *, const char *) {}
int drawscroll(int, int, int, int, const char *, const char *, const char *, const char *) { return 1; }
int scrollup(int, int, int *, int, ThumbButtonRec *, int, const char *) { return 1; }
int scrolldn(int, int, int *, int, ThumbButtonRec *, int, const char *) { return 1; }
int scrollupline0(const char *, int, int, int) { return 1; }
int scrollupline1(const char *, int, int, int) { return 1; }
int scrollupline2(const char *, int, int, int) { return 1; }
int scrollupline3(const char *, int, int, int) { return 1; }
int scrollupline4(const char *, int, int, int) { return 1; }
int scrolldnline0(const char *, int, int, int) { return 1; }
int scrolldnline1(const char *, int, int, int) { return 1; }
int scrolldnline2(const char *, int, int, int) { return 1; }
int scrolldnline3(const char *, int, int, int) { return 1; }
int scrolldnline4(const char *, int, int, int) { return 1; }
int scrollbar(const char *, int, int, int) { return 1; }
void reset_scroll_bars()
{
    for (ThumbButtonRec &t : ThumbButtonRecs) t = ThumbButtonRec();
}
