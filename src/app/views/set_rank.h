// The set-rank window "SetRank": one block per metric statistic (up to 8) with its label,
// Min/Mean/Max boxes, a 12-digit target dial and a 3-digit weight dial; "Done" computes
// and ranks the metric.
#pragma once

#include "app/data_model.h"

// Draws the whole window for NewDivType; win_pos > 0 first puts "SetRank" in the upper
// view (replace_win), otherwise only makes it current. Switches the view pair to its
// ranking form.
void setranks(division div_type, int win_pos);
int TWredrawSetRanksW();
// Handlers (command table).
int drag_rank(const char *name, int x, int y, int status);
int drag_rank_wgt(const char *name, int x, int y, int status);
int drag_rank_lbl(const char *name, int x, int y, int status);
int set_rank_done(const char *name, int x, int y, int code);
int setrankcancel(const char *name, int x, int y, int code);
int clear_rank_stats(const char *name, int x, int y, int code);

void reset_set_rank();
