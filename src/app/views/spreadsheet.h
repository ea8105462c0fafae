// The spreadsheet "SpreadSheet": every division of the kind on show in rank order with its
// score and the value of each metric statistic (list records 4 and 5, scroll bar 4); rows
// are read from the databases through a ring of 30 (SpreadData) as the user scrolls.
#pragma once

#include "app/data_model.h"

// Builds both lists and the ring for a kind of division.
void init_spread(division div_type);
// Draws the window's contents. Returns 1.
int show_spread();
// Brings row (0-based rank order) into view and marks it. Returns 1.
int find_on_spread(int row);
// Handlers (command table) of "CellArea" and "UserStats".
int spread_drag(const char *name, int x, int y, int status);
int target_drag(const char *name, int x, int y, int status);

// Frees the ring and the lists' state.
void reset_spreadsheet();
