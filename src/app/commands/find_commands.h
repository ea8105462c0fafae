// The pick window's "Find on map" and "Find on graph": the picked state or county shown
// on the maps or under the graph's bar.
#pragma once

int call_find_on_map(const char *name, int x, int y, int code);
int call_find_on_graph(const char *name, int x, int y, int code);
