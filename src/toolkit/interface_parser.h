// Grammar of the interface file language. A file is one or more statements; each is a
// keyword with its operands in parentheses, except the palette entry (only a parenthesised
// list) and PALETTE and END (no operands). The parser checks the operands of every
// statement and hands each complete statement to the pass that reads the file.
#pragma once

#include "toolkit/interface_scanner.h"

#include <cstddef>
#include <string>
#include <vector>

// One operand: a name or text in `text`, an integer in `num`; a colour operand keeps its
// name in `text` and its palette index (when the pass resolves colours) in `num`.
struct IfOperand {
    std::string text;
    int num = 0;
};

// keyword is KW_NONE for a palette entry (four operands) and for the old palette entry
// with an index (five operands). value tells BUTTON (1) from BUTTONS (0) and LABEL from
// LABELS.
struct IfStatement {
    IfKeyword keyword = KW_NONE;
    int value = 0;
    std::vector<IfOperand> ops;
};

// Bounds of the numbers that place and size things, checked as they are read (fatal, with
// the line): far beyond the 640x480 screen, yet small enough that the drawing's sums of a
// few of them stay well inside an int.
constexpr int IF_COORD_LIMIT = 10000;   // positions and line ends: -10000 .. 10000
constexpr int IF_SIZE_LIMIT = 10000;    // widths and heights: 0 .. 10000
constexpr int IF_BORDER_LIMIT = 1000;   // window border widths: 0 .. 1000

// Resolves a colour operand as soon as it is read (fatal when it names nothing).
using IfColorResolver = int (*)(const char *name);
// Performs one statement.
using IfStatementAction = void (*)(const IfStatement &st);

// Parses size bytes at data, calling action for every statement in file order. Colour
// operands are resolved with resolve when it is given. The first syntax error is fatal
// (iferror "parse error").
void ifparse(const char *data, size_t size, IfStatementAction action, IfColorResolver resolve);

// Fatal report of a syntax error with the current line number and line text.
void iferror(const char *message);
