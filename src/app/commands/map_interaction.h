// The window "Map": readouts under the pointer, the magnifier box on the state map and the
// magnification of the county map, clicks on either map, and finding a division.
#pragma once

// The box's size from field "CntyMap" and CntyMapMagn, and (when none is configured) its
// position centred on the state map.
void init_map_dragbox();
// Looks up the configured county (YourCounty, YourState); sets UserCnty and HighlightCnty.
// Returns 1.
int find_user_cnty();
// Shows a county (pick_func 0) or a state (2) on the maps. Returns 1.
int find_on_map(int division, int pick_func);
// The readout for one pointer position on a map (fname "StMap" or "CntyMap").
int do_mouse_inside(int relx, int rely, int *oldx, int *oldy, int *oldcounty, int offx,
                    int offy, int scale, const char *fname);

// Handlers (command table).
int call_find_on_map(const char *name, int x, int y, int code);
int call_find_on_graph(const char *name, int x, int y, int code);
int change_cnty_map_magn(const char *item, int x, int y, int code);
int drag_st_map(const char *name, int relx, int rely, int status);
int drag_cnty_map(const char *name, int relx, int rely, int status);

// Remembered readout positions and the drag of the box back to their start.
void reset_map_interaction();
