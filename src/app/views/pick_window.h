// The pick window "PickList": two lists side by side (states and counties, or subjects and
// statistics) in two layouts and two sizes, set up by do_pick; the callbacks that label and
// colour their items; and its contents in every picking state.
#pragma once

#include "app/data/data_model.h"
#include "app/views/window_helpers.h"
#include "toolkit/lists.h"

constexpr const char *PICK_WIN = "PickList";
constexpr int PICK_WIN_UPPER_Y = 27, PICK_WIN_LOWER_Y = 237;
constexpr int PICK_ITEMS_PER_PAGE = 10;  // rows of each list

// What the window is picking for and where its lists start: of the picking state
// (data_model.h).
inline int &PickFunction = Picker.PickFunction;
inline int &StartCt = Picker.StartCt;
inline int &StartStat = Picker.StartStat;
inline int &ShowStatDiv = Picker.ShowStatDiv;

// The statistic that is the slot-th active one (for NewDivType) from StartStat on, where
// n = StartStat + slot; -1 for a negative slot or none.
int activestat(int n);
// How many statistics of subject (a data file) have values for kind.
int subject_stat_count(int subject, division kind);
// Whether the point (relx, rely) of drag area `area` of `window` lies under the pick window.
// The event loop reports the pointer to every drag area under it, also to those of the
// views the pick window covers; they must neither act nor draw there.
bool under_pick_window(const char *window, const char *area, int relx, int rely);
// Whether the rectangle (relative to the current window) meets the pick window or a dialog
// shown over the current window, which a readout written there would paint over.
bool pick_window_covers(int x, int y, int wd, int ht);
// The window's y: PICK_WIN_UPPER_Y or PICK_WIN_LOWER_Y.
int pick_win_y();
// A picked item's text in its box: small font on white.
void write_on_white(const char *field, const char *text);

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

// The contents of the pick window for the current PickState. Returns 1.
int TWredrawPickListW(int redraw_window);
// The count of metric picks, in field "PickSel0".
void write_n_stats();

// ---- list callbacks -----------------------------------------------------------------------
int pick_size(int list, int page);
const char *state_pick_label(int slot);
const char *cnty_pick_label(int slot);
const char *stat_subj_label(int slot);
const char *stat_label(int slot);
void pick_text(int list, int slot);
// The subjects' list: a subject without a statistic for NewDivType greyed out.
void stat_subj_text(int list, int slot);
void stat_rank_text(int list, int slot);
void stat_in(int slot);
void stat_out();
void no_op_item(int slot);
void no_op_out();

// ---- handlers (command table) ---------------------------------------------------------------
// "PickListUp", "PickListDown": the window moved to y (PICK_WIN_UPPER_Y or PICK_WIN_LOWER_Y),
// the button of the other way shown in place of the one pressed.
int pick_list_move(const char *name, int x, int y, int code, int win_y);
// "DragGetPick0" to "DragGetPick2": a drag in list n's area (list record n).
int draggetpick(const char *name, int x, int y, int status, int n);
