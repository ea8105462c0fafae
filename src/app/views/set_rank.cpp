// Placeholder until the set-rank window is built.
#include "app/views/set_rank.h"

void setranks(division, int) {}
int TWredrawSetRanksW() { return 1; }
int drag_rank(const char *, int, int, int) { return 1; }
int drag_rank_wgt(const char *, int, int, int) { return 1; }
int drag_rank_lbl(const char *, int, int, int) { return 1; }
int set_rank_done(const char *, int, int, int) { return 1; }
int setrankcancel(const char *, int, int, int) { return 1; }
int clear_rank_stats(const char *, int, int, int) { return 1; }
void reset_set_rank() {}
