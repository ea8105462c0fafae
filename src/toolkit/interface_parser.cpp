#include "toolkit/interface_parser.h"

#include "toolkit/log.h"

#include <cstdio>

// Operand patterns: n integer, s name, t text, c colour; integers in a range: x a position,
// w a width or height, b a border width; '?' makes the one operand after it optional (it
// may only be the last).
struct StatementForm {
    IfKeyword keyword;
    const char *operands;
};

static constexpr StatementForm Forms[] = {
    {KW_NONE, "snnn?n"},  // palette entry; the fifth integer marks the old form
    {KW_ALIAS, "ss"},
    {KW_HIGHLIGHT, "c"},
    {KW_SPEEDUP, "n"},
    {KW_COLORLIST, "ccccc"},
    {KW_BUTTONSTUFF, "cncc"},
    {KW_CANCEL, "ssss"},
    {KW_FUNCTION, "snn?n"},
    {KW_REDRAWFUNC, "s"},
    {KW_MSG, "st"},
    {KW_POPUP, "sxxccccn?s"},
    {KW_PLABEL, "snst?n"},
    {KW_WINDOW, "sxxwwcccbnn"},
    {KW_BUTTON, "stxxwwcccsnnns"},
    {KW_DRAGAREA, "sxxwwcsn"},
    {KW_LABEL, "xxct?c"},
    {KW_RECT, "xxwwcns"},
    {KW_LINE, "xxxxnc"},
    {KW_FIELD, "sxxwwc"},
};

// Every statement has its form: each keyword but PALETTE and END (which take no operands)
// exactly once.
static constexpr bool every_statement_formed()
{
    for (int k = KW_NONE; k < NUM_IF_KEYWORDS; k++) {
        int rows = 0;
        for (const StatementForm &f : Forms) rows += f.keyword == k;
        if (rows != (k == KW_PALETTE || k == KW_END ? 0 : 1)) return false;
    }
    return true;
}
static_assert(every_statement_formed(), "Forms out of step with IfKeyword");

static IfToken Tok;  // the token being looked at

static void advance() { Tok = ifscan_next(); }

static void syntax_error() { iferror("parse error"); }

static const char *operands_of(IfKeyword keyword)
{
    for (const StatementForm &f : Forms)
        if (f.keyword == keyword) return f.operands;
    return nullptr;
}

struct NumberRange {
    char kind;
    int lo, hi;
    const char *what;
};

static const NumberRange Ranges[] = {
    {'x', -IF_COORD_LIMIT, IF_COORD_LIMIT, "position"},
    {'w', 0, IF_SIZE_LIMIT, "width or height"},
    {'b', 0, IF_BORDER_LIMIT, "border width"},
};

// Fatal, with the line of the number, when an integer of a bounded kind is out of range.
static void check_range(char kind, int value)
{
    for (const NumberRange &r : Ranges) {
        if (r.kind != kind) continue;
        if (value < r.lo || value > r.hi) {
            char message[96];
            std::snprintf(message, sizeof message, "%s %d out of range (%d to %d)", r.what, value,
                          r.lo, r.hi);
            iferror(message);
        }
        return;
    }
}

static IfOperand read_operand(char kind, IfColorResolver resolve)
{
    IfOperand op;
    IfTokenKind wanted = kind == 't' ? TK_TEXT : kind == 's' || kind == 'c' ? TK_NAME : TK_INT;
    if (Tok.kind != wanted) syntax_error();
    if (wanted == TK_INT) check_range(kind, Tok.value);
    op.text = Tok.text;
    op.num = Tok.value;
    // A colour is resolved when it is read, so it must be defined before its first use.
    if (kind == 'c') op.num = resolve ? resolve(op.text.c_str()) : 0;
    advance();
    return op;
}

// "( operands )" after the keyword (or at the start of a palette entry).
static void read_operands(const char *pattern, IfStatement &st, IfColorResolver resolve)
{
    if (Tok.kind != TK_LPAREN) syntax_error();
    advance();
    for (const char *p = pattern; *p; p++) {
        if (*p == '?') {
            if (Tok.kind == TK_RPAREN) break;
            continue;
        }
        st.ops.push_back(read_operand(*p, resolve));
    }
    if (Tok.kind != TK_RPAREN) syntax_error();
    advance();
}

void ifparse(const char *data, size_t size, IfStatementAction action, IfColorResolver resolve)
{
    ifscan_begin(data, size);
    advance();
    if (Tok.kind == TK_EOF) syntax_error();  // a file holds at least one statement
    while (Tok.kind != TK_EOF) {
        IfStatement st;
        if (Tok.kind == TK_LPAREN) {
            read_operands(operands_of(KW_NONE), st, resolve);
        } else if (Tok.kind == TK_KEYWORD) {
            st.keyword = Tok.keyword;
            st.value = Tok.value;
            advance();
            if (st.keyword != KW_PALETTE && st.keyword != KW_END)
                read_operands(operands_of(st.keyword), st, resolve);
        } else {
            syntax_error();
        }
        action(st);
    }
}

void iferror(const char *message)
{
    KVelog(-1, "Error on line: %d.\nLine: |%s|\nMessage: %s.\n", IfLineNum, IfLineText, message);
}
