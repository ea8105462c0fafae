// Small helpers of every view: writing into a field, highlighting a picked list item, and
// asking whether a window is on screen and how windows that open over others are drawn.
#pragma once

#include "toolkit/interface_model.h"

#include <cstddef>
#include <vector>

// Makes window current (none: leaves the current one as it is) for drawing done from a
// handler of another window, and the window current before current again at the end of
// the scope.
struct CurrentWindow {
    char saved[KV_NAME_LEN];
    explicit CurrentWindow(const char *window = nullptr);
    ~CurrentWindow();
};

// Writes msg into field fname of the current window (10 pixels below its top, clipped to
// it) in fontsize, in *text_color_p or the field's colour, over *bg_color_p or the window
// background.
void write_msg_in_field(const char *fname, int fontsize, const char *msg,
                        const int *text_color_p = nullptr, const int *bg_color_p = nullptr);
// Redraws prev_slot plain when it is on the visible page of list, then the list's
// current item highlighted.
void highlight_pick(int prev_slot, int list, int items_per_page);
// How windows that open over others are drawn: with backing store when the configuration
// says so (BSTORE), else without (NOBSTORE).
int bstore_mode();
// The same for window name, but without backing store when a window that is up holds its
// off-screen slot (dialogs share slots): a picture saved or a quit asked over a dialog.
int bstore_mode_for(const char *name);
// Whether window name is up and put back what it covers when it goes (drawn with backing
// store); when not, the screen must be drawn again after it.
bool backed_by_bstore(const char *name);
// Whether a window is on screen.
bool window_shown(const char *name);

// The colour of class cls (0..4) of the maps: "MapCol0" ... "MapCol4".
int class_colour(int cls);

// The colour and font of a list item's text: a picked item in "ItemHilite" in picked_font,
// any other small in the colour of field (one of the list's rows).
void list_item_text(bool picked, int picked_font, const char *field);

// A field of the current window, which is `window`, cleared to white and framed as a sunken
// box, as the text boxes of the dialogs are drawn; its rectangle and text colour come back.
void clear_framed_field(const char *window, const char *field, int *x, int *y, int *wd, int *ht,
                        int *color);
// A view's frame drawn again before its contents (redraw non-zero), or the view only made
// current for them.
void redraw_or_select(const char *window, int redraw);
// A number that fits width pixels in the current font: in fmt ("%.2f" ...) with thousands
// separators, else without its decimals, else in millions or billions ("4.9 M").
void fit_number(char *buf, size_t size, double v, const char *fmt, int width);
// Numbers written alike, one style for a whole column of them: style 0 is fmt with
// thousands separators, then whole numbers, whole numbers without separators, millions
// and billions. number_style_for gives the first style in which every one of values fits
// width pixels in the current font (the last style when none does).
int number_style_for(const std::vector<double> &values, const char *fmt, int width);
void styled_number(char *buf, size_t size, double v, int style, const char *fmt);
