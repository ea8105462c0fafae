// Placeholder until map interaction is built.
#include "app/commands/map_interaction.h"

int find_on_map(int, int) { return 1; }
// Nothing is written through oldx, oldy or oldcounty, so a caller's remembered position and county
// stay as they were, whatever pointer position it passes.
int do_mouse_inside(int, int, int *, int *, int *, int, int, int, const char *) { return 0; }
int call_find_on_map(const char *, int, int, int) { return 0; }
int call_find_on_graph(const char *, int, int, int) { return 1; }
int drag_st_map(const char *, int, int, int) { return 0; }
int drag_cnty_map(const char *, int, int, int) { return 0; }
void reset_map_interaction() {}
