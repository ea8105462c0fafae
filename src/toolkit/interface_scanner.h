// Tokens of the interface file language: keywords, names, integers, bar-delimited texts
// and parentheses. Blanks, tabs, commas and # comments separate tokens; LF, CR LF and a
// lone CR end lines. The scanner keeps the line counter and the text of the current line
// for error messages.
#pragma once

#include <cstddef>
#include <string>

enum IfTokenKind {
    TK_EOF,
    TK_KEYWORD,
    TK_NAME,
    TK_INT,
    TK_TEXT,
    TK_LPAREN,
    TK_RPAREN,
    TK_OTHER  // any other character: a token no statement accepts
};

// BUTTON and BUTTONS are one keyword told apart by the token's value (1 and 0), and so are
// LABEL and LABELS.
enum IfKeyword {
    KW_NONE,
    KW_PALETTE,
    KW_END,
    KW_ALIAS,
    KW_HIGHLIGHT,
    KW_SPEEDUP,
    KW_COLORLIST,
    KW_BUTTONSTUFF,
    KW_CANCEL,
    KW_FUNCTION,
    KW_REDRAWFUNC,
    KW_MSG,
    KW_POPUP,
    KW_PLABEL,
    KW_WINDOW,
    KW_BUTTON,
    KW_DRAGAREA,
    KW_LABEL,
    KW_RECT,
    KW_LINE,
    KW_FIELD,
    NUM_IF_KEYWORDS  // the count: every keyword but KW_NONE has a spelling
};

struct IfToken {
    IfTokenKind kind = TK_EOF;
    IfKeyword keyword = KW_NONE;
    int value = 0;     // integer value; 1 or 0 for BUTTON(S) and LABEL(S)
    std::string text;  // name, text, or the spelling of a keyword or other character
};

constexpr int IF_LINE_TEXT_LEN = 254;  // kept characters of the current line

// The scan: the text, the position in it, the line counter (0 on the first line) and the
// kept text of the current line. ifscan_begin starts it afresh.
struct ScannerState {
    const char *Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    int IfLineNum = 0;
    char IfLineText[IF_LINE_TEXT_LEN + 1] = "";
};
extern ScannerState Scanner;
inline constexpr int &IfLineNum = Scanner.IfLineNum;
inline constexpr char (&IfLineText)[IF_LINE_TEXT_LEN + 1] = Scanner.IfLineText;

// Starts scanning size bytes at data (not copied; must outlive the scan).
void ifscan_begin(const char *data, size_t size);

// The next token; TK_EOF at the end, and again on every later call.
IfToken ifscan_next();

// The keyword spelled by word, KW_NONE for a plain name (CANCEL only in capitals).
IfKeyword if_keyword(const char *word, int *value);
