// The set-rank window "SetRank": one block per metric statistic (up to 8) with its label,
// Min/Mean/Max boxes, a 12-digit target dial and a 3-digit weight dial; "Done" puts the
// metric on show (show_metric).
#pragma once

#include "app/data/data_model.h"
#include "toolkit/interface_model.h"

// Draws the whole window; win_pos > 0 first puts "SetRank" in the upper view (replace_win)
// for a ranking of NewDivType, otherwise only makes it current. Switches the view pair to
// its ranking form. The kind on show (DivType) changes only when the dials rank.
void setranks(division div_type, int win_pos);
int TWredrawSetRanksW();
// Handlers (command table).
int drag_rank(const char *name, int x, int y, int status);
int drag_rank_wgt(const char *name, int x, int y, int status);
int drag_rank_lbl(const char *name, int x, int y, int status);
int set_rank_done(const char *name, int x, int y, int code);
int setrankcancel(const char *name, int x, int y, int code);

// The long label of slot var_num (current window "SetRank").
void draw_rank_var_name(int var_num);
// draw non-zero: draws the slot's Min, Mean and Max boxes, returns 0. draw 0: which box
// holds (cursX, cursY), relative to the slot's "ValsLbl" area: 1 Min, 2 Mean, 3 Max, 0 none.
int rank_var_vals(int varNum, int draw, int cursX, int cursY);
// Draws dial odom_type + odom_num showing dnum with field_width digit boxes, precision
// decimals, and boxes for as many digits as the larger of |max| and |min| needs, plus one
// box on their left for the sign when the range goes below zero. A minus sign stands just
// before the leading digit.
void draw_odometer(int odom_num, const char *odom_type, int precision, int field_width,
                   double dnum, double max, double min);
// The digit (0 = leftmost digit box drawn) of a dial under x, relative to its drag area, or
// -1 (also on the sign's box); *ndigits receives the number of digit boxes drawn. Drawing and clicks share this geometry.
int odometer_digit_at(const char *odom_type, int odom_num, int precision, int field_width,
                      double max, double min, int x, int *ndigits);
// The slot digit at the end of the control's name (-1 when it ends in no digit).
int get_slot_from_control(const ControlType *control_p);

// A ranking put on show apart from the dials (opened from a file): a later cancel of the dials
// keeps it, and the dials last opened are no longer what closing them goes back to.
void forget_live_ranking();

// The window's own state (what was on show before its first live step is on_show's).
struct SetRankState {
    // The pair shown when the window opened and the kind of division on show then, put back
    // by cancel: the maps and the graph go on showing what they showed, for that kind.
    char PrevViewPair[NAME_LEN] = "";
    division PrevDivType = NO_TYPE;
    // The kind of division the dials rank. Until they rank, the views below go on showing
    // what they showed, of its own kind (DivType).
    division DialsKind = NO_TYPE;
};
extern SetRankState Dials;
