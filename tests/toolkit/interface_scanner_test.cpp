/*
 * Checks how the scanner splits interface text into keywords, names, integers, texts between bars
 * and single characters, and how it counts lines. A helper pulls tokens until the end and turns
 * each into a string with its kind and the line counter, so one list comparison covers both. The
 * scanner keeps its position and current line outside the tests, so ifscan_begin has to come
 * before the first ifscan_next of a new text.
 */
#include <gtest/gtest.h>

#include "toolkit/interface_scanner.h"

#include <string>
#include <vector>

namespace {

// Every token of text as "kind:text" (keywords as "kw:<spelling>=value", integers with
// their value), with the line counter after it.
std::vector<std::string> tokens(const std::string &text)
{
    // Static, so the bytes outlive this call and stay valid for the scanner until the next call
    // replaces them.
    static std::string keep;
    keep = text;
    ifscan_begin(keep.data(), keep.size());
    std::vector<std::string> out;
    for (;;) {
        IfToken t = ifscan_next();
        std::string s;
        switch (t.kind) {
        case TK_EOF: return out;
        case TK_KEYWORD: s = "kw:" + t.text + "=" + std::to_string(t.value); break;
        case TK_NAME: s = "name:" + t.text; break;
        case TK_INT: s = "int:" + std::to_string(t.value); break;
        case TK_TEXT: s = "text:" + t.text; break;
        case TK_LPAREN: s = "("; break;
        case TK_RPAREN: s = ")"; break;
        case TK_OTHER: s = "other:" + t.text; break;
        }
        out.push_back(s + "@" + std::to_string(IfLineNum));
    }
}

using V = std::vector<std::string>;

}  // namespace

TEST(InterfaceScannerTest, KeywordsInAnyCaseExceptCancel)
{
    // The value separates spellings: "buttons" and "labels" give 0, "Button" and "label" give 1.
    // CANCEL counts as a keyword only in capitals.
    EXPECT_EQ(tokens("window Window WINDOW buttons Button labelS label CANCEL Cancel cancel"),
              (V{"kw:window=0@0", "kw:Window=0@0", "kw:WINDOW=0@0", "kw:buttons=0@0",
                 "kw:Button=1@0", "kw:labelS=0@0", "kw:label=1@0", "kw:CANCEL=0@0",
                 "name:Cancel@0", "name:cancel@0"}));
    int value = -1;
    EXPECT_EQ(if_keyword("ButtonStuff", &value), KW_BUTTONSTUFF);
    EXPECT_EQ(if_keyword("redrawfunc", &value), KW_REDRAWFUNC);
    EXPECT_EQ(if_keyword("fill", &value), KW_NONE);
}

TEST(InterfaceScannerTest, NamesIntegersAndSeparators)
{
    // Blanks and commas both separate, and doubled commas yield no empty token. An integer ends at
    // the first non-digit, so "5abc" becomes 5 and "abc".
    EXPECT_EQ(tokens("@File,Next_2 x9,,-12 007\t5abc"),
              (V{"name:@File@0", "name:Next_2@0", "name:x9@0", "int:-12@0", "int:7@0",
                 "int:5@0", "name:abc@0"}));
    // Characters that start no token stand alone.
    EXPECT_EQ(tokens("- _a ; -x"),
              (V{"other:-@0", "other:_@0", "name:a@0", "other:;@0", "other:-@0", "name:x@0"}));
    // Integers too large for an int are clamped to its limits.
    EXPECT_EQ(tokens("99999999999 -99999999999"), (V{"int:2147483647@0", "int:-2147483648@0"}));
}

TEST(InterfaceScannerTest, TextsAndComments)
{
    EXPECT_EQ(tokens("|Pick a (statistic), # not a comment| ||( # comment ) |x|\n)"),
              (V{"text:Pick a (statistic), # not a comment@0", "text:@0", "(@0", ")@1"}));
}

TEST(InterfaceScannerTest, LineEnds)
{
    EXPECT_EQ(tokens("a\nb\r\nc\rd\n\re"),
              (V{"name:a@0", "name:b@1", "name:c@2", "name:d@3", "name:e@5"}));
    // The line end that closes an unterminated text is not counted; CR LF goes whole.
    EXPECT_EQ(tokens("|open\r\nx\n|also\ry |z"),
              (V{"text:open@0", "name:x@0", "text:also@1", "name:y@1", "text:z@1"}));
}

TEST(InterfaceScannerTest, KeepsTheCurrentLine)
{
    std::string text = "first line\r\n  second (\n" + std::string(300, 'x');
    ifscan_begin(text.data(), text.size());
    EXPECT_STREQ(IfLineText, "first line");
    ifscan_next();
    ifscan_next();
    ifscan_next();
    EXPECT_EQ(IfLineNum, 1);
    EXPECT_STREQ(IfLineText, "  second (");
    ifscan_next();
    EXPECT_EQ(ifscan_next().text, std::string(300, 'x'));
    EXPECT_EQ(IfLineNum, 2);
    // The token keeps all 300 characters; only the copy of the line is cut, to 254.
    EXPECT_EQ(std::string(IfLineText), std::string(254, 'x'));
    EXPECT_EQ(ifscan_next().kind, TK_EOF);
    EXPECT_EQ(ifscan_next().kind, TK_EOF);
}
