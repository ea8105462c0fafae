// Placeholder until the pick window is built.
#include "app/commands/pick_lists.h"

void make_pick_win_dbl_size() {}
void make_pick_win_sgl_size() {}
void set_picklist_for_divs() {}
void set_picklist_for_stats() {}
void dismantle_picklist_win() {}
void shift_pick_list_w(int) {}
ListRec *do_pick(const char *, const char *, KVListSizeFunc, KVListLabelFunc, KVListTextFunc,
                 KVListItemFunc, KVListOutFunc, KVListItemFunc, int, const char *, ListRec *r)
{
    return r;
}
int pick_size(int, int) { return 0; }
const char *state_pick_label(int) { return ""; }
const char *cnty_pick_label(int) { return ""; }
const char *stat_subj_label(int) { return ""; }
const char *stat_label(int) { return ""; }
void pick_text(int, int) {}
void stat_rank_text(int, int) {}
void stat_in(int) {}
void stat_out() {}
void no_op_item(int) {}
void no_op_out() {}
int pick_list_up(const char *, int, int, int) { return 1; }
int pick_list_down(const char *, int, int, int) { return 1; }
int draggetpick0(const char *, int, int, int) { return 1; }
int draggetpick1(const char *, int, int, int) { return 1; }
int draggetpick2(const char *, int, int, int) { return 1; }
