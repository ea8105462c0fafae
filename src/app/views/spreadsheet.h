// The spreadsheet "SpreadSheet": every division of the kind on show in rank order with its
// score and the value of each metric statistic (list records 4 and 5, scroll bar 4); rows
// are read from the databases through a ring of 30 (SpreadData) as the user scrolls.
#pragma once

#include "app/data/data_model.h"

#include <cstdint>
#include <vector>

// ---- the ring of rows (virtual two-dimensional array) ------------------------------------
// Holds phys_rows consecutive rows of virt_rows (fewer when there are fewer rows), loading
// them through get_row; rows 0 .. phys_rows - 1 are loaded at once.
void init_virt_array(Virt2DArrayT *ap, int16_t phys_rows, int16_t phys_cols, int16_t vis_rows,
                     int16_t virt_rows, void (*get_row)(double *row, int16_t virt_row));
int row_in_mem(const Virt2DArrayT *ap, int16_t virt_row);
// The ring slot of a held row, or -1.
int get_phys_index(const Virt2DArrayT *ap, int16_t virt_row);
// The value in column phys_col of row virt_row, loading rows when needed (MISSING outside
// the array).
double element(Virt2DArrayT *ap, int16_t virt_row, int16_t phys_col);
// Moves the held rows to centre on top_vis_virt_row, loading only rows not held.
void get_rows(Virt2DArrayT *ap, int16_t top_vis_virt_row);

// Fills row with the values of the metric statistics for the division at rank order index
// (0 = best). A value that cannot be read is MISSING, with a warning in the error log.
void get_spread_row(double *row, int16_t index);
// The division shown in row index: a county index, or a state slot.
int spread_division(int index);

// ---- the window ---------------------------------------------------------------------------
// Builds both lists and the ring for a kind of division.
void init_spread(division div_type);
// Draws the window's contents. Returns 1.
int show_spread();
// Draws cell col of the desired-values row (-1 the label, 0 the score, 1..n the targets)
// and leaves its text in str (at least 81 bytes).
void write_target(char *str, int col, int tcolor, int bgcolor, int font);
// Brings row (0-based rank order) into view and marks it. Returns 1.
int find_on_spread(int row);
// The row of a division of DivType picked in another view brought into view.
void show_division_on_spread(int division);
// The rows built again in their new order (after a sort) from the top, and drawn. Returns 1.
int spread_rows_reordered();
// The readout line "StatName": head in the large font, then text in the small; cleared.
int spread_readout(const char *head, const char *text);
void spread_clear_readout();
// Handlers (command table) of "CellArea" and "UserStats".
int spread_drag(const char *name, int x, int y, int status);
int target_drag(const char *name, int x, int y, int status);

// List callbacks (list records 4 and 5).
int spread_name_size(int list, int page);
int spread_pick_size(int list, int page);
const char *spread_name_label(int slot);
const char *spread_num_label(int slot);
void spread_text(int list, int slot);
void spread_name_in(int slot);
void spread_num_in(int slot);
void spread_out();
void spread_name_click(int slot);
void spread_data_click(int slot);

// The spreadsheet's state: the column and list under the pointer, and the data files whose
// failure to open is already in the error log (one line per file, not one per row fetched).
// Its ring of rows is the record SpreadData (data_model.h).
struct SpreadsheetState {
    int8_t prev_col = -2;
    uint8_t prev_list = 0;
    std::vector<bool> ReportedFiles;
};
extern SpreadsheetState Spreadsheet;
