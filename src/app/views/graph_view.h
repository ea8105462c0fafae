// The graph view "GraphView": the statistic or metric on show plotted against rank, with a
// drag bar that selects a rank and a list of the divisions around it (list record 3,
// scroll bar 3).
#pragma once

#include "app/data_model.h"

extern int GraphLeftMargin;  // pixels from the plot area's left edge to the y axis
extern int GraphDragBoxX, GraphDragBoxWd, GraphDragBoxHt;  // x -1: bar not placed yet

// Draws the whole view for what is on show (nothing chosen: two bare axes). Returns 1.
int show_graph();
// Sets up the list of divisions and the drag bar for a kind of division.
void init_graph_list(division div_type);
// Pixel column (plot-area relative) of shown rank r (1-based).
int rank_to_pixel(int rank);
// Moves the bar to a pixel column; 1 when the division under it changed, else 0.
int move_graph_dragbar(int curr_pixel_x, int redraw_list);
// Moves the bar to a division: pick_func 1 a county index, 3 a state slot. Returns 1.
int find_on_graph(int division, int pick_func);
// Drag handlers (command table) of "GraphDA" and "DivNameDA".
int graph_drag(const char *name, int relx, int rely, int status);
int graph_list_drag(const char *name, int relx, int rely, int status);

// Everything above back to its start (bar not placed, no list state).
void reset_graph_view();
