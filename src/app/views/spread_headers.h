// The spreadsheet's column headers ("ColHeads" of "SpreadSheet"), always on show above the
// desired values: the rank and name column, the score and each statistic's short name. The
// pointer on a header reads the column in full (its long label, with the unit, in "StatName");
// a click sorts the rows by the column, a second reverses them, and the rank column puts
// them back in the ranking's order.
#pragma once

#include <string>

// The header of column col (-1 the rank and name column, 0 the score, 1..n the statistics)
// as drawn, before fitting to the cell.
std::string spread_header_text(int col);
// Draws the row of headers, the sorted column in red with an arrow (down: largest first).
void draw_spread_headers();
// Handler "HeadDrag" of "ColHeads".
int head_drag(const char *name, int x, int y, int status);
// The headers' state: the header under the pointer, -2 none.
struct SpreadHeadersState {
    int prev_head = -2;
};
extern SpreadHeadersState SpreadHeaders;
