// Small helpers shared by the toolkit's drawing files.
#pragma once

#include "platform/platform.h"

// Keeps the current colour, font and line size and puts them back at the end of a scope.
struct SavedPen {
    int color = KVgetcolor();
    int font = KVPgetfont();
    int size = KVPgetlinesize();
    ~SavedPen()
    {
        KVsetcolor(color);
        KVsetfont(font);
        KVsetlinesize(size);
    }
};

// Draws text with its baseline on row y, leaving the caller's text as it was.
void draw_text(int x, int y, const char *text);
