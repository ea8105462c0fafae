// Placeholder until the spreadsheet is built.
#include "app/views/spreadsheet.h"

void init_spread(division) {}
int show_spread() { return 1; }
int find_on_spread(int) { return 1; }
int spread_drag(const char *, int, int, int) { return 1; }
int target_drag(const char *, int, int, int) { return 1; }
void reset_spreadsheet() {}
