// The two views below the title: the view pair in force ("GrMa", "GrSp", "SpMa", "RaMa",
// "RaSp", "RaGr"), the windows in the upper (y 21) and lower (y 237) positions, and the
// redraw of every window and of the whole screen.
#pragma once

constexpr int UPPER_VIEW_Y = 21;
constexpr int LOWER_VIEW_Y = 237;

extern char UpperWin[41], LowerWin[41];

// Installs pair name; new_data: the data behind the views changed, refill windows that
// stay in place.
void set_views(const char *name, int new_data);
// Puts window into the upper position (the program only uses position 21).
void replace_win(int position, const char *window);
// The whole screen; 0 on its first call (nothing is drawn yet then), else 1. Also the
// interface file's redraw function "RedrawAll".
int redraw_all(const char *name = "", int x = 0, int y = 0, int code = 0);
// "SetViews": installs the pair named by the menu item.
int call_set_views(const char *item, int x, int y, int code);

int TWredrawRootW();
int TWredrawMessageW();
int TWredrawMapW(int redraw_w);  // 0 when a map cannot be drawn
int TWredrawHelpW();
int TWredrawAlertW();
int TWredrawQuitW();
int TWredrawGraphViewW(int redraw);
int TWredrawSpreadSheetW(int redraw);

// "Rank:" and "Value:" beside the map readouts, the one that colours the maps in the large
// font (current window: "Map").
void write_readout_labels();

// The pair, the window names and the first-call flags back to their start.
void reset_view_layout();
