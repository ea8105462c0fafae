// What the pick window is used for (PickState): choosing a state or county to find or to
// list, one statistic to map, or up to eight for the metric; the commands that open it,
// the clicks in its lists, Done and Cancel, and mapping the picked statistic.
#pragma once

// Handlers (command table).
int st_list(const char *name, int x, int y, int code);
int cnty_list(const char *name, int x, int y, int code);
int find_st(const char *item, int x, int y, int code);
int find_cnty(const char *item, int x, int y, int code);
int pick_subj(const char *name, int x, int y, int code);
int pick_done(const char *name, int x, int y, int code);
int pick_cancel(const char *name, int x, int y, int code);
// "ClearAll": the metric picks emptied.
int clear_rank_stats(const char *name, int x, int y, int code);

// Click callbacks of the lists.
void state_pick_click(int slot);
void cnty_pick_click(int slot);
void stat_subj_click(int slot);
void stat_pick_click(int slot);
void stat_rank_click(int slot);

// Loads, ranks and colours the picked statistic; 0 when its data cannot be read.
int do_map();
