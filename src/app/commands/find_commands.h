// The pick window's "Find on map" and "Find on graph": the picked state or county shown
// on the maps or under the graph's bar. "Find a place..." (also Control-F): a place found by
// the name typed, shown on the maps and in the other view of the pair at once.
#pragma once

// The commands' state: the help message the "Find a place..." window's own replaced.
struct FindCommandsState {
    int MessageBefore = 1;
};
extern FindCommandsState FindCommands;

int call_find_on_map(const char *name, int x, int y, int code);
int call_find_on_graph(const char *name, int x, int y, int code);

// "FindPlace": opens the window "FindPlace" (a pick under way is cancelled first); refused
// with the bell while a dialog is up.
int find_place(const char *name, int x, int y, int code);
// A key typed while "FindPlace" is up: a character of the name, Backspace, Up and Down (the
// match Enter finds), Enter (finds it), Escape (closes the window). Returns 1.
int find_place_key(int ch);
// "FindGo": finds the chosen match; "FindCancel": closes the window.
int find_go(const char *name, int x, int y, int code);
int find_cancel(const char *name, int x, int y, int code);
// Shows a county (kind CNTY) or a state (STATE) on the maps, and in the other view of the
// pair in force where it shows the kind on show.
void find_place_on_views(int kind, int index);
