// Placeholder until picking is built.
#include "app/commands/pick_states.h"

int st_list(const char *, int, int, int) { return 1; }
int cnty_list(const char *, int, int, int) { return 1; }
int find_st(const char *, int, int, int) { return 1; }
int find_cnty(const char *, int, int, int) { return 1; }
int pick_subj(const char *, int, int, int) { return 1; }
int pick_done(const char *, int, int, int) { return 1; }
int pick_cancel(const char *, int, int, int) { return 1; }
void state_pick_click(int) {}
void cnty_pick_click(int) {}
void stat_subj_click(int) {}
void stat_pick_click(int) {}
void stat_rank_click(int) {}
void write_n_stats() {}
int do_map() { return 0; }
int TWredrawPickListW(int) { return 1; }
