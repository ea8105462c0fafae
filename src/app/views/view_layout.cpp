// Placeholder: view pairs and redraws.
#include "app/views/view_layout.h"

char UpperWin[41] = "", LowerWin[41] = "Map";
void set_views(const char *, int) {}
void replace_win(int, const char *) {}
int redraw_all(const char *, int, int, int) { return 0; }
int call_set_views(const char *, int, int, int) { return 1; }
int TWredrawRootW() { return 1; }
int TWredrawMessageW() { return 1; }
int TWredrawMapW(int) { return 1; }
int TWredrawHelpW() { return 1; }
int TWredrawAlertW() { return 1; }
int TWredrawQuitW() { return 1; }
int TWredrawGraphViewW(int) { return 1; }
int TWredrawSpreadSheetW(int) { return 1; }
void reset_view_layout() {}
