// Reading an interface file into the interface model, in two passes: the first counts
// what the file declares and allocates every table at its final size, the second fills
// the tables, resolves colour names and binds function names through the command table.
// Every failure is fatal (KVelog -1) except the name- and label-length warnings.
#pragma once

#include <cstddef>

// First pass: counting (at most 99 windows and 24 popup menus) and allocation. Frees any
// windows, menus, fields, messages and functions of an earlier file. Sets InfState's
// counts, an empty key function and the default redraw function.
void readfilepass1(const char *filename);

// Second pass: installs the default palette, then performs every statement in file order.
// The platform's fonts must be ready: a PLABEL measures its text in the large font.
void readinterfacefile(const char *filename);

// The same two passes over an interface file already in memory.
void interface_pass1(const char *data, size_t size);
void interface_pass2(const char *data, size_t size);

// Installs the eight default colours into names and palette, ends the name list after
// them and makes 8 the next free colour index.
void init_default_palette(char **names, unsigned char *palette);

// Handler of resolve_specials: c is the character after a backslash; returns 1 when c is
// consumed by the escape, 0 when it stays in the text.
using SpecialsHandler = int (*)(char c, void *record);

// Removes every backslash of text (in place) and hands the character after it to handler.
void resolve_specials(char *text, SpecialsHandler handler, void *record);

// The button-text escapes: \< \> \^ \v set the button's (record's) arrow and vanish.
int button_text_specials(char c, void *record);

// Writes the first 16 entries of palette to "palette.txt" ("%2d  %2d  %2d\n" each); a
// warning when the file cannot be opened.
void writepalettefile(const unsigned char *palette);
