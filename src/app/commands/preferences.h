// The Options menu: state borders, the magnifier box's line, colouring by value or by
// rank, the graph's style and the county map's magnification.
#pragma once

int sborder(const char *name, int x, int y, int code);
int dbthickness(const char *name, int x, int y, int code);
int rank_vs_val(const char *name, int x, int y, int code);
int set_graph_style(const char *item, int x, int y, int code);
int change_cnty_map_magn(const char *item, int x, int y, int code);
