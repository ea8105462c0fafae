// The state map and the magnified county map: map pictures (whose pixels name counties)
// coloured by the value classes on show, with state and county borders worked out from the
// neighbouring pixels, and the magnifier box on the state map.
//
// Picture values: 0 background (the field's colour), 1 .. NumCounties the county with index
// value - 1, 3241 black, 3242 white, 3243 .. 3247 the legend colours "mapcol0" .. "mapcol4",
// anything else "badpixcol".
#pragma once

#include <cstdint>
#include <vector>

// The codes of one part of a picture as a field shows it, and what they were worked out from.
struct MapCodes {
    uint64_t picture = 0;
    int map_off_x = 0, map_off_y = 0, magnif = 0, wd = 0, rows = 0;
    int cnty_brdrs = 0, plain = 0, hl_cnty = 0, hl_state = 0;
    std::vector<int> state_of;        // the state of every county value, as the borders saw it
    std::vector<uint16_t> codes;      // rows x wd
    std::vector<unsigned char> same;  // per row: 1 when its codes are the previous row's
};

// The map pictures' drawing state (map_drawing.cpp).
struct MapDrawingState {
    // The magnifier box on the state map, in state-map field pixels: its top-left corner is
    // CntyMapX, CntyMapY (config.h), its size these two.
    int CntyMapWd = 0, CntyMapHt = 0;
    // Set until the first map of the run has been drawn: only that drawing records anchors.
    int first = 1;
    std::vector<MapCodes> Kept;  // the parts drawn last, newest last
};
extern MapDrawingState MapDrawing;
inline int &CntyMapWd = MapDrawing.CntyMapWd;
inline int &CntyMapHt = MapDrawing.CntyMapHt;

// The county map picture has this many times the resolution of the state map picture.
constexpr float MAP_SCALE = 3.52f;

// Special picture values.
constexpr int MAP_BLACK = 3241, MAP_WHITE = 3242, MAP_CLASS0 = 3243, MAP_CLASS4 = 3247;

// Draws picture mapfile into field mfname of the current window, from picture column
// map_off_x and row map_off_y on, each picture pixel magnif times across and down, shifted by
// (fld_off_x, fld_off_y). div_type (CNTY, STATE, NO_TYPE) says whether colray (at least
// max(NumCounties, 57) colour indexes, 255 = no colour) is indexed by county or by state.
// Field "CntyMap" gets county borders; other fields get state borders unless StateBorder is 0.
// hl_cnty and hl_state (5000: none) have their borders in HighlightBorderColor. The first
// drawing of the run records each county's first pixel in County[].map_x, map_y (when still
// 0). A black line below the last row drawn runs down the field as it is drawn; the current
// colour is left black. Returns 1; an unreadable picture or a bad div_type is fatal.
// The borders of the last few parts drawn are kept, so drawing one again in other colours
// is a table lookup per pixel.
int draw_map(int div_type, int map_off_x, int map_off_y, int fld_off_x, int fld_off_y, int magnif,
             const char *mfname, int hl_cnty, int hl_state, const unsigned char *colray,
             const char *mapfile);

// Moves a box of wd by ht with its corner at (*x, *y) inside a state map of map_wd by map_ht
// as the drag keeps it: x from 1, y from 0, right and bottom edges at least one pixel inside.
void keep_map_box_inside(int *x, int *y, int wd, int ht, int map_wd, int map_ht);

// The magnifier box for a box centre (cursor_x, cursor_y) in state-map field pixels: its size
// is the county map field's (magn_map_wd, magn_map_ht) over magnification x scale_factor,
// rounded; it is kept inside the state map field (x from 1, y from 0, right and bottom edges
// at least one pixel inside).
void compute_map_dragbox(int cursor_x, int cursor_y, int magnification, float scale_factor,
                         int small_map_wd, int small_map_ht, int magn_map_wd, int magn_map_ht, int *xor_x,
                         int *xor_y, int *xor_wd, int *xor_ht);

// Inverts the outline one pixel outside the magnifier box (line width XorLineWidth) on the
// state map field whose origin in the current window is (x, y). Drawing it twice removes it.
void draw_map_dragbox(int x, int y);

// No map drawn yet: the next drawing records county positions again; box size 0. Also drops
// the toolkit's decoded pictures, which no assignment of the record reaches.
void reset_map_drawing();
