// The pick window "PickList": two lists side by side (states and counties, or subjects and
// statistics) in two layouts and two sizes, set up by do_pick; the callbacks that label and
// colour their items; and small helpers shared by the commands.
#pragma once

#include "app/data/data_model.h"
#include "toolkit/lists.h"

constexpr int PICK_WIN_UPPER_Y = 27, PICK_WIN_LOWER_Y = 237;

// ---- helpers shared by the commands ----------------------------------------------------
// Writes msg into field fname of the current window (10 pixels below its top, clipped to
// it) in fontsize, in *text_color_p or the field's colour, over *bg_color_p or the window
// background.
void write_msg_in_field(const char *fname, int fontsize, const char *msg,
                        const int *text_color_p = nullptr, const int *bg_color_p = nullptr);
// Redraws prev_slot plain when it is on the visible page of list, then the list's
// current item highlighted.
void highlight_pick(int prev_slot, int list, int items_per_page);
// The index of the n-th (from 0) used state record; -1 for negative or past the last.
int getstate(int n);
// The statistic that is the slot-th active one (for NewDivType) from StartStat on, where
// n = StartStat + slot; -1 for a negative slot or none.
int activestat(int n);
// CNTY: "name, ST" of county index; STATE: the name of that county's state. Returns buf
// (at least NAME_LEN bytes); other types leave it unchanged.
char *division_name(char *buf, int index, division divtype);
// The name of county index (not terminated) in CntyString: its length, *name its start;
// 0 and "" for an index that is no county.
int county_name_span(int index, const char **name);
// How windows that open over others are drawn: with backing store when the configuration
// says so (BSTORE), else without (NOBSTORE).
int bstore_mode();
// Whether a window is on screen.
bool window_shown(const char *name);
// Whether the point (relx, rely) of drag area `area` of `window` lies under the pick window.
// The event loop reports the pointer to every drag area under it, also to those of the
// views the pick window covers; they must neither act nor draw there.
bool under_pick_window(const char *window, const char *area, int relx, int rely);
// NewDivType from the menu last used ("St" or "Cnty").
void setNewDivType();

// ---- the window ---------------------------------------------------------------------------
void make_pick_win_dbl_size();
void make_pick_win_sgl_size();
void set_picklist_for_divs();
void set_picklist_for_stats();
void dismantle_picklist_win();
void shift_pick_list_w(int y);
// Sets up (draw 0: in the window shown; 1: drawing the window) or only redraws (2) one list.
ListRec *do_pick(const char *dragarea, const char *labelfield, KVListSizeFunc psize_func,
                 KVListLabelFunc label_func, KVListTextFunc text_func, KVListItemFunc in_func,
                 KVListOutFunc out_func, KVListItemFunc click_func, int draw,
                 const char *item_description, ListRec *list_rec_p);

// ---- list callbacks -----------------------------------------------------------------------
int pick_size(int list, int page);
const char *state_pick_label(int slot);
const char *cnty_pick_label(int slot);
const char *stat_subj_label(int slot);
const char *stat_label(int slot);
void pick_text(int list, int slot);
void stat_rank_text(int list, int slot);
void stat_in(int slot);
void stat_out();
void no_op_item(int slot);
void no_op_out();

// ---- handlers (command table) ---------------------------------------------------------------
int pick_list_up(const char *name, int x, int y, int code);
int pick_list_down(const char *name, int x, int y, int code);
int draggetpick0(const char *name, int x, int y, int status);
int draggetpick1(const char *name, int x, int y, int status);
int draggetpick2(const char *name, int x, int y, int status);
