#include "toolkit/interface_scanner.h"

#include "platform/platform.h"

#include <climits>
#include <cstring>

ScannerState Scanner;

namespace {
constexpr const char *&Data = Scanner.Data;
constexpr size_t &Size = Scanner.Size;
constexpr size_t &Pos = Scanner.Pos;
}  // namespace

struct KeywordSpelling {
    const char *word;
    IfKeyword keyword;
    int value;
};

static constexpr KeywordSpelling Keywords[] = {
    {"PALETTE", KW_PALETTE, 0},       {"END", KW_END, 0},
    {"ALIAS", KW_ALIAS, 0},           {"HIGHLIGHT", KW_HIGHLIGHT, 0},
    {"SPEEDUP", KW_SPEEDUP, 0},       {"COLORLIST", KW_COLORLIST, 0},
    {"BUTTONSTUFF", KW_BUTTONSTUFF, 0}, {"CANCEL", KW_CANCEL, 0},
    {"FUNCTION", KW_FUNCTION, 0},     {"REDRAWFUNC", KW_REDRAWFUNC, 0},
    {"MSG", KW_MSG, 0},               {"POPUP", KW_POPUP, 0},
    {"PLABEL", KW_PLABEL, 0},         {"WINDOW", KW_WINDOW, 0},
    {"BUTTON", KW_BUTTON, 1},         {"BUTTONS", KW_BUTTON, 0},
    {"DRAGAREA", KW_DRAGAREA, 0},     {"LABEL", KW_LABEL, 1},
    {"LABELS", KW_LABEL, 0},          {"RECT", KW_RECT, 0},
    {"LINE", KW_LINE, 0},             {"FIELD", KW_FIELD, 0},
};

// Whether every keyword (KW_NONE, the name of a palette entry, aside) can be written.
static constexpr bool every_keyword_spelled()
{
    for (int k = KW_NONE + 1; k < NUM_IF_KEYWORDS; k++) {
        bool spelled = false;
        for (const KeywordSpelling &s : Keywords) spelled = spelled || s.keyword == k;
        if (!spelled) return false;
    }
    return true;
}
static_assert(every_keyword_spelled(), "an IfKeyword without its spelling in Keywords");

IfKeyword if_keyword(const char *word, int *value)
{
    for (const KeywordSpelling &k : Keywords) {
        // CANCEL is a keyword only in capitals, so "cancel" stays usable as a name.
        bool same = k.keyword == KW_CANCEL ? std::strcmp(word, k.word) == 0
                                           : KVstricmp(word, k.word) == 0;
        if (same) {
            if (value) *value = k.value;
            return k.keyword;
        }
    }
    return KW_NONE;
}

static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Consumes one line end (CR LF counts as one) at Pos.
static void skip_line_end()
{
    if (Data[Pos] == '\r' && Pos + 1 < Size && Data[Pos + 1] == '\n')
        Pos += 2;
    else
        Pos++;
}

// Keeps the line that starts at Pos for error messages.
static void keep_line()
{
    size_t n = 0;
    while (Pos + n < Size && !is_line_end(Data[Pos + n]) && n < IF_LINE_TEXT_LEN) n++;
    std::memcpy(IfLineText, Data + Pos, n);
    IfLineText[n] = '\0';
}

void ifscan_begin(const char *data, size_t size)
{
    Scanner = ScannerState{data, data ? size : 0};
    keep_line();
}

IfToken ifscan_next()
{
    IfToken t;
    for (;;) {
        if (Pos >= Size) return t;
        char c = Data[Pos];
        if (c == ' ' || c == '\t' || c == ',') {
            Pos++;
        } else if (c == '#') {
            while (Pos < Size && !is_line_end(Data[Pos])) Pos++;
        } else if (is_line_end(c)) {
            skip_line_end();
            IfLineNum++;
            keep_line();
        } else {
            break;
        }
    }

    char c = Data[Pos];
    size_t start = Pos;
    if (c == '(' || c == ')') {
        Pos++;
        t.kind = c == '(' ? TK_LPAREN : TK_RPAREN;
        t.text.assign(1, c);
    } else if (c == '|') {
        Pos++;
        size_t begin = Pos;
        while (Pos < Size && Data[Pos] != '|' && !is_line_end(Data[Pos])) Pos++;
        t.kind = TK_TEXT;
        t.text.assign(Data + begin, Pos - begin);
        // A line end closes an unterminated text; it is part of the token, not a new line.
        if (Pos < Size) {
            if (Data[Pos] == '|')
                Pos++;
            else
                skip_line_end();
        }
    } else if (is_letter(c) || c == '@') {
        Pos++;
        while (Pos < Size && (is_letter(Data[Pos]) || is_digit(Data[Pos]) || Data[Pos] == '_'))
            Pos++;
        t.text.assign(Data + start, Pos - start);
        t.keyword = if_keyword(t.text.c_str(), &t.value);
        t.kind = t.keyword == KW_NONE ? TK_NAME : TK_KEYWORD;
    } else if (is_digit(c) || (c == '-' && Pos + 1 < Size && is_digit(Data[Pos + 1]))) {
        bool negative = c == '-';
        if (negative) Pos++;
        long long v = 0;
        while (Pos < Size && is_digit(Data[Pos])) {
            // Out-of-range numbers stop at the int limits rather than wrapping.
            if (v <= INT_MAX) v = v * 10 + (Data[Pos] - '0');
            Pos++;
        }
        if (negative) v = -v;
        if (v > INT_MAX) v = INT_MAX;
        if (v < INT_MIN) v = INT_MIN;
        t.kind = TK_INT;
        t.value = static_cast<int>(v);
        t.text.assign(Data + start, Pos - start);
    } else {
        Pos++;
        t.kind = TK_OTHER;
        t.text.assign(1, c);
    }
    return t;
}
