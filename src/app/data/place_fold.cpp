#include "app/data/place_fold.h"

#include <cctype>
#include <cstring>

namespace {

// Base letters of U+00C0 .. U+00FF; none for the two signs among them (multiplication,
// division).
const char *const kLatin1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // C0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // E0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",
};

// Base letters of U+0100 .. U+017F (Latin Extended-A), one a code point, mostly in pairs of
// capital and small; '*' for the two ligatures, whose letters are in kLigatures.
const char kExtendedA[] =
    "aaaaaa" "cccccccc" "dddd" "eeeeeeeeee" "gggggggg" "hhhh" "iiiiiiiiii" "**" "jj" "kkk"  // 0100
    "llllllllll" "nnnnnnnnn" "oooooo" "**" "rrrrrr" "ssssssss" "tttttt"                     // 0139
    "uuuuuuuuuuuu" "ww" "yyy" "zzzzzz" "s";                                                  // 0168
static_assert(sizeof kExtendedA == 0x80 + 1, "one letter for each code point of Latin Extended-A");

const char *ligature(char32_t cp) { return cp < 0x140 ? "ij" : "oe"; }

// The code point at s[*at], *at moved past it: UTF-8 where the bytes are, otherwise the one
// byte as Windows-1252 (Latin-1, with letters and quotes at 80 .. 9F).
char32_t next_code_point(const std::string &s, size_t *at)
{
    const unsigned char b = static_cast<unsigned char>(s[*at]);
    const int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (more && *at + more < s.size()) {
        char32_t cp = b & (0x3F >> more);
        bool ok = true;
        for (int i = 1; i <= more && ok; i++) {
            const unsigned char c = static_cast<unsigned char>(s[*at + i]);
            ok = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3F);
        }
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (ok && cp >= least[more] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
            *at += more + 1;
            return cp;
        }
    }
    ++*at;
    switch (b) {
    case 0x8A: return 0x160;
    case 0x8C: return 0x152;
    case 0x8E: return 0x17D;
    case 0x91: return 0x2018;
    case 0x92: return 0x2019;
    case 0x9A: return 0x161;
    case 0x9C: return 0x153;
    case 0x9E: return 0x17E;
    case 0x9F: return 0x178;
    default: return b;
    }
}

// Marks written over a letter or an apostrophe: nothing between words.
bool taken_out(char32_t cp)
{
    return cp == '\'' || cp == '`' || cp == 0xB4 || cp == 0x2018 || cp == 0x2019 || cp == 0x2BB ||
           cp == 0x2BC || (cp >= 0x300 && cp <= 0x36F);
}

// The letters a code point is written with in a key; null for a break between words.
const char *letters_of(char32_t cp, char *one)
{
    if (cp < 0x80) {
        if (!std::isalnum(static_cast<int>(cp))) return nullptr;
        one[0] = static_cast<char>(std::tolower(static_cast<int>(cp)));
        return one;
    }
    if (cp >= 0xC0 && cp <= 0xFF) return *kLatin1[cp - 0xC0] ? kLatin1[cp - 0xC0] : nullptr;
    if (cp >= 0x100 && cp <= 0x17F) {
        one[0] = kExtendedA[cp - 0x100];
        return one[0] == '*' ? ligature(cp) : one;
    }
    return nullptr;
}

}  // namespace

std::string place_key(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    size_t word = 0;  // where the last word starts
    bool blank = false;
    // "Saint Louis" is "St. Louis" in the data, "Sainte Genevieve" "Ste. Genevieve".
    const auto word_ends = [&out, &word] {
        const size_t n = out.size() - word;
        if ((n == 5 || n == 6) && out.compare(word, 5, "saint") == 0 && (n == 5 || out[word + 5] == 'e'))
            out.erase(word + 1, 3);
    };
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = next_code_point(text, &at);
        if (taken_out(cp)) continue;
        char one[2] = "";
        const char *letters = letters_of(cp, one);
        if (!letters) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) {
            word_ends();
            out += ' ';
            word = out.size();
        }
        blank = false;
        out += letters;
    }
    if (!out.empty()) word_ends();
    return out;
}

std::string without_kind_word(const std::string &key)
{
    // Longest first: "city and borough" ends with "borough".
    for (const char *kind : {"city and borough", "census area", "county", "parish", "borough", "municipality"}) {
        const size_t n = std::strlen(kind);
        if (key.size() > n + 1 && key[key.size() - n - 1] == ' ' && key.compare(key.size() - n, n, kind) == 0)
            return key.substr(0, key.size() - n - 1);
    }
    return key;
}

std::string key_without_blanks(const std::string &key)
{
    std::string out;
    out.reserve(key.size());
    for (char c : key)
        if (c != ' ') out += c;
    return out;
}
