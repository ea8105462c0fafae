/*
 * Checks the readers for keyword files: words, phrases, lines, numbers, booleans and format
 * statements, then the generic reader that passes keywords to a callback. The typed readers take
 * no file argument; they read from a current file set by KVsetdbfp, or by KVgenreader while it
 * runs. Most tests therefore write a small file, make it current, read from it and compare both
 * the results and the warnings in the log. Reading one more word afterwards shows where a reader
 * stopped. The last tests check that KVgenreader puts the previous current file back, even after a
 * fatal error.
 */
#include "test_support.h"

#include "toolkit/keyword_reader.h"
#include "toolkit/log.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace tw_test;

namespace {

const std::string kBanner = "Kelvan Interface Handler Library Version 2.0.6\n";

class KeywordReaderTest : public TempDirTest {
protected:
    void TearDown() override
    {
        // The reader is reset before the files are closed, so it does not go on holding a closed
        // file as its current one.
        KVreset_reader();
        for (FILE *f : files_) std::fclose(f);
        TempDirTest::TearDown();
    }

    // Writes content to a file and opens it for reading.
    FILE *file(const std::string &content)
    {
        // The number of files opened so far makes each name unique within a test, so several files
        // can be open at once.
        std::string name = "in" + std::to_string(files_.size()) + ".kv";
        write_file(name, content);
        // Binary mode keeps CR LF pairs as they are in the content, which the line end cases
        // depend on.
        FILE *f = std::fopen(name.c_str(), "rb");
        EXPECT_NE(f, nullptr);
        files_.push_back(f);
        return f;
    }

    // Makes a file with content the current file of the typed readers.
    void use(const std::string &content) { KVsetdbfp(file(content)); }

    // Starts a new log between cases, so that warnings() returns just the messages of the case at
    // hand.
    static void clear_log()
    {
        KVreset_logs();
        std::remove("error.log");
    }

    // Warnings logged so far, without the banner.
    static std::string warnings()
    {
        std::string log = error_log();
        if (log.compare(0, kBanner.size(), kBanner) == 0) log.erase(0, kBanner.size());
        return log;
    }

    static std::string word(int size = KV_WORD_MAX)
    {
        // The size given to the readers excludes the terminator, hence the extra byte. The return
        // value is dropped, so end of file shows up as an empty string.
        std::vector<char> buf(size + 1);
        KVrdword(buf.data(), size);
        return buf.data();
    }

    std::vector<FILE *> files_;
};

// ---- text readers ------------------------------------------------------------------

enum Mode { W, P, E };

// One call of a text reader: the mode picks the function, size is the limit without the
// terminator, and result and text are what it must return and store.
struct TextCase {
    const char *name;
    Mode mode;
    const char *input;
    int size;
    int result;
    const char *text;
    const char *next;  // the word a following KVrdword reads ("" at end of file)
};

class TextReaderTest : public KeywordReaderTest,
                       public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextReaderTest, ReadsTextAndLeavesTheRest)
{
    const TextCase &tc = GetParam();
    use(tc.input);
    // Filled with "x" and no terminator, so the string comparison holds only if the reader ends
    // the text itself, even when it reads nothing.
    std::vector<char> buf(tc.size + 1, 'x');
    int r = tc.mode == W ? KVrdword(buf.data(), tc.size)
          : tc.mode == P ? KVrdphrase(buf.data(), tc.size)
                         : KVrdstringeol(buf.data(), tc.size);
    EXPECT_EQ(r, tc.result);
    EXPECT_STREQ(buf.data(), tc.text);
    EXPECT_EQ(word(), tc.next);
    EXPECT_EQ(warnings(), "");
}

// A word ends at a blank, a line end or "#". A phrase keeps single spaces but ends at a tab, two
// blanks or a line end. The line reader skips empty lines and turns each run of blanks into one
// space. The names become parts of test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaderTest,
    ::testing::Values(
        TextCase{"word", W, "  hello world", 80, 1, "hello", "world"},
        TextCase{"comments_skipped", W, "# one\n#two\n\n\t word=", 80, 1, "word=", ""},
        TextCase{"key_and_value_joined", W, "key=value next", 80, 1, "key=value", "next"},
        // The "#" that ends a word is consumed and does not start a comment.
        TextCase{"hash_ends_word", W, "abc#def ghi", 80, 1, "abc", "def"},
        TextCase{"empty_file", W, "", 80, 0, "", ""},
        TextCase{"only_comment", W, "  \n # only a comment", 80, 0, "", ""},
        TextCase{"crlf", W, "abc\r\ndef", 80, 1, "abc", "def"},
        TextCase{"exact_size", W, "ab", 2, 1, "ab", ""},
        TextCase{"phrase_tab", P, "New York\tNY", 80, 1, "New York", "NY"},
        TextCase{"phrase_two_spaces", P, "New  York", 80, 1, "New", "York"},
        TextCase{"phrase_three_words", P, "District of Columbia  DC 319", 80, 1, "District of Columbia", "DC"},
        TextCase{"phrase_crlf", P, "Ohio\r\nOH", 80, 1, "Ohio", "OH"},
        TextCase{"phrase_space_tab", P, "Ohio \tOH", 80, 1, "Ohio", "OH"},
        TextCase{"eol_blank_runs", E, "a  b\tc\nnext", 80, 1, "a b c", "next"},
        TextCase{"eol_later_line", E, "\n\n   starts later   \nnext", 80, 1, "starts later", "next"},
        TextCase{"eol_hash", E, "econ |Economy|  # why\nnext", 80, 1, "econ |Economy|", "why"},
        TextCase{"eol_crlf", E, "x y\r\nz", 80, 1, "x y", "z"}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST_F(KeywordReaderTest, OverlongTextIsCutWithWarning)
{
    // One character over the limit is enough: the call returns 0, but the buffer still holds the
    // first 80 characters.
    use(std::string(81, 'a') + " b");
    char buf[81];
    EXPECT_EQ(KVrdword(buf, 80), 0);
    EXPECT_EQ(std::string(buf), std::string(80, 'a'));
    EXPECT_EQ(warnings(), "String exceded maximum size in rd_stringhelp\n");

    // The space that would join a phrase beyond the limit also counts.
    clear_log();
    // "abc" alone would fit in 3 characters. The phrase goes on after the single space, though, so
    // the call fails and leaves "abc" in the buffer.
    use("abc def");
    char small[4];
    EXPECT_EQ(KVrdphrase(small, 3), 0);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(warnings(), "String exceded maximum size in rd_stringhelp\n");
}

TEST_F(KeywordReaderTest, NulByteEndsTheTextButNotTheReading)
{
    // The length 8 is needed because a plain literal would end at the NUL. The reader consumes
    // "cd" as part of the same word, so the next word is "ef", though the buffer reads as "ab".
    use(std::string("ab\0cd ef", 8));
    char buf[81];
    EXPECT_EQ(KVrdword(buf, 80), 1);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(word(), "ef");
}

TEST_F(KeywordReaderTest, TenMegabyteLinesEndInBoundedTime)
{
    // A 10 MB word fails at the limit; 10 MB of blanks and a 10 MB comment are skipped.
    std::string big(10 << 20, 'w');
    use(big + "\n" + std::string(10 << 20, ' ') + "#" + big + "\nlast");
    char buf[256];
    EXPECT_EQ(KVrdstringeol(buf, 255), 0);
    EXPECT_EQ(std::strlen(buf), 255u);
    EXPECT_EQ(warnings(), "String exceded maximum size in rd_stringhelp\n");
    // The rest of the long word is read as words of at most 80 characters, then the
    // blanks and the comment are skipped up to the last word.
    do KVrdword(buf, 80);
    while (buf[0] == 'w');
    // The loop also ends at end of file, where the buffer is empty, so this check shows that the
    // last word was really reached.
    EXPECT_STREQ(buf, "last");
}

TEST_F(KeywordReaderTest, ReadersWithoutCurrentFileReportEndOfFile)
{
    char buf[81];
    // The word reader fails silently here, while the number reader logs a warning; the log holds
    // just that one message.
    EXPECT_EQ(KVrdword(buf, 80), 0);
    EXPECT_EQ(KVrdinteger(), 0);
    EXPECT_EQ(warnings(), "Unexpected error in KVrdinteger\n");
}

// ---- numbers ---------------------------------------------------------------------------

TEST_F(KeywordReaderTest, IntegersFollowTheFormattedScan)
{
    // Blanks and line ends before a number are skipped, and a number ends at the first character
    // that cannot belong to it. The two 23-digit values lie outside a 64-bit long, so they give
    // its limits.
    use(" 42\n\n -17x +5 99999999999999999999999 -99999999999999999999999 - 3");
    EXPECT_EQ(KVrdinteger(), 42);
    EXPECT_EQ(KVrdinteger(), -17);
    EXPECT_EQ(KVrdinteger(), 0);  // "x" is no number and stays unread
    EXPECT_EQ(word(), "x");
    EXPECT_EQ(KVrdinteger(), 5);
    EXPECT_EQ(KVrdinteger(), LONG_MAX);  // saturates like strtol
    EXPECT_EQ(KVrdinteger(), LONG_MIN);
    long v = 1;
    EXPECT_EQ(KVtryrdinteger(&v), 0);  // a sign alone is consumed, no number
    EXPECT_EQ(v, 0);
    EXPECT_EQ(KVtryrdinteger(&v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(warnings(), "");
    // Both kinds of failure return 0, but only end of file logs a warning. The failures at "x" and
    // at the lone sign left the log empty.
    EXPECT_EQ(KVtryrdinteger(&v), 0);
    EXPECT_EQ(warnings(), "Unexpected error in KVrdinteger\n");
}

TEST_F(KeywordReaderTest, RealsFollowTheFormattedScan)
{
    // After digits an "e" is taken as the start of an exponent and consumed even if none follows,
    // so "100ergs" gives 100 and leaves "rgs". "nan" yields no number and stays unread, and 1e999
    // overflows to HUGE_VAL.
    use("3.5e2 -.5e-1 7. 1ex 100ergs 0.0000000000000000000001 nan 1e999");
    EXPECT_DOUBLE_EQ(KVrdreal(), 350.0);
    EXPECT_DOUBLE_EQ(KVrdreal(), -0.05);
    EXPECT_DOUBLE_EQ(KVrdreal(), 7.0);
    EXPECT_DOUBLE_EQ(KVrdreal(), 1.0);  // "e" without digits is consumed and ignored
    EXPECT_EQ(word(), "x");
    EXPECT_DOUBLE_EQ(KVrdreal(), 100.0);
    EXPECT_EQ(word(), "rgs");
    EXPECT_DOUBLE_EQ(KVrdreal(), 1e-22);
    double v = 1;
    EXPECT_EQ(KVtryrdreal(&v), 0);  // only decimal numbers
    EXPECT_EQ(v, 0);
    EXPECT_EQ(word(), "nan");
    EXPECT_EQ(KVrdreal(), HUGE_VAL);
    EXPECT_EQ(warnings(), "");
    EXPECT_EQ(KVrdreal(), 0);
    EXPECT_EQ(warnings(), "Unexpected EOF in KVrdreal\n");
}

TEST_F(KeywordReaderTest, LongRealsAreExactAndBounded)
{
    // 1000 significant digits read as the C library reads them.
    std::string digits;
    for (int i = 0; i < 1000; i++) digits += static_cast<char>('1' + i % 9);
    std::string text = digits.substr(0, 3) + "." + digits.substr(3) + "e-2";
    // 10 MB of zeros after the point, then a digit, scaled back up.
    std::string zeros = "0." + std::string(10 << 20, '0') + "25e10485760";
    // The second number has 10 << 20 = 10485760 zeros after the point and the same exponent, so
    // the two cancel and leave 0.25. The third is a whole number of over ten million digits, far
    // beyond a double, so it gives HUGE_VAL.
    use(text + " " + zeros + " " + std::string(10 << 20, '7'));
    // Compared for exact equality, so not even the last bit may differ from strtod.
    EXPECT_EQ(KVrdreal(), std::strtod(text.c_str(), nullptr));
    EXPECT_DOUBLE_EQ(KVrdreal(), 0.25);
    EXPECT_EQ(KVrdreal(), HUGE_VAL);
}

TEST_F(KeywordReaderTest, CommentAndNumbers)
{
    // A "#" right after a number ends it and then starts a comment; where a number is
    // expected it yields none and is skipped as a comment by the next text reader.
    use("12#note 99\n#x 5\nword");
    EXPECT_EQ(KVrdinteger(), 12);
    // The 99 inside the comment must not be taken as the number.
    EXPECT_EQ(KVrdinteger(), 0);
    EXPECT_EQ(word(), "word");
}

TEST_F(KeywordReaderTest, Booleans)
{
    // Only the whole word "true", in any case, gives 1. "yes", "truex" and the run of 100 letters
    // all give 0.
    use("TRUE true True yes truex " + std::string(100, 't') + " 1");
    EXPECT_EQ(KVrdboolean(), 1);
    EXPECT_EQ(KVrdboolean(), 1);
    EXPECT_EQ(KVrdboolean(), 1);
    EXPECT_EQ(KVrdboolean(), 0);
    EXPECT_EQ(KVrdboolean(), 0);
    EXPECT_EQ(KVrdboolean(), 0);
}

// ---- format statements -------------------------------------------------------------------

TEST_F(KeywordReaderTest, FormatStatementReadsKeywordsAndStopsAtFirstRow)
{
    // The closing word is accepted in either case and is not counted, so n is 2. The comment and
    // the empty line after it are consumed as well.
    use("fipscode position TAMROF   # columns\n\n  1001 0\n");
    int n = -1;
    char kw[KV_FORMAT_MAX_WORDS][KV_FORMAT_WORD_LEN];
    ASSERT_EQ(KVrdformat(&n, kw), 1);
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(kw[0], "fipscode");
    EXPECT_STREQ(kw[1], "position");
    // The number reader skips no comments, so this shows the file is at the row.
    EXPECT_EQ(KVrdinteger(), 1001);

    // Eleven keywords, the last of 12 characters, still pass. The failure test below has one
    // keyword more and one character more.
    use("a b c d e f g h i j abcdefghijkl tamrof\nrow one");
    ASSERT_EQ(KVrdformat(&n, kw), 1);
    EXPECT_EQ(n, 11);
    EXPECT_STREQ(kw[10], "abcdefghijkl");
    char line[81];
    EXPECT_EQ(KVrdstringeol(line, 80), 1);
    EXPECT_STREQ(line, "row one");
    EXPECT_EQ(warnings(), "");
}

TEST_F(KeywordReaderTest, FormatStatementFailures)
{
    struct Case {
        const char *input;
        const char *warning;
    } cases[] = {
        {"a b c d e f g h i j k l tamrof", "Too many keywords in format statement\n"},
        {"fipscode abcdefghijklm tamrof", "Format statement keyword too long: |abcdefghijklm|\n"},
        {"fipscode position", "Unexepected EOF while reading format keywords\n"},
    };
    for (const Case &c : cases) {
        // Each case needs an empty log, because the full warning text is compared.
        clear_log();
        use(c.input);
        int n = -1;
        char kw[KV_FORMAT_MAX_WORDS][KV_FORMAT_WORD_LEN];
        EXPECT_EQ(KVrdformat(&n, kw), 0) << c.input;
        EXPECT_EQ(warnings(), c.warning) << c.input;
    }
}

// ---- word lists ------------------------------------------------------------------------

TEST(KViselwordTest, FindsWordsIgnoringCase)
{
    const char *list[] = {"Red", "Green", "Blue", nullptr};
    EXPECT_EQ(KViselword("GREEN", list), 1);
    EXPECT_EQ(KViselword("red", list), 0);
    EXPECT_EQ(KViselword("Gree", list), -1);
    EXPECT_EQ(KViselword("Greens", list), -1);
    // An empty string ends the list just as a null pointer does, so "b" is never reached.
    const char *stops_at_empty[] = {"a", "", "b", nullptr};
    EXPECT_EQ(KViselword("b", stops_at_empty), -1);
    const char *empty[] = {nullptr};
    EXPECT_EQ(KViselword("a", empty), -1);
}

// ---- the generic reader --------------------------------------------------------------------

struct Recorder {
    std::vector<std::string> events;
    // Zero must not equal any of the READ_ values, or a default Recorder would fail at that
    // status.
    int fail_status = 0;         // a status at which the callback fails
    std::string fail_key;        // or a keyword at which it fails
    bool read_value = false;     // reads one word after each keyword
};

int record(char *buffer, int status, void *data)
{
    auto *r = static_cast<Recorder *>(data);
    // The buffer is used as a keyword only when the status is neither READ_INIT nor READ_FINAL.
    std::string e = status == READ_INIT ? "INIT" : status == READ_FINAL ? "FINAL" : buffer;
    if (status == READ_PROCESS && r->read_value) {
        // The value comes from the current file, so this works only while KVgenreader has its own
        // file set.
        char value[81];
        KVrdword(value, 80);
        e += std::string(" ") + value;
    }
    // Recorded before the failure checks, so the call that fails is also in the list.
    r->events.push_back(e);
    if (status == r->fail_status) return 0;
    if (status == READ_PROCESS && r->fail_key == buffer) return 0;
    return 1;
}

using Events = std::vector<std::string>;

TEST_F(KeywordReaderTest, GenreaderHandsOverKeywordsInOrder)
{
    Recorder r;
    r.read_value = true;
    // Key and tag are compared without regard to case. Only words ending in "=" are keywords:
    // "b=2" is one word and is passed over like "stray". The "x=" after "D=" is read by the
    // callback as a value, so it is not handed over as a keyword.
    FILE *f = file("Database= tw_CONFIG\n# comment= not a keyword\nstray words\n"
                   "a= 1 b=2 c= three\r\nD= x=\n");
    EXPECT_EQ(KVgenreader(f, record, "TW_config", &r), 1);
    EXPECT_EQ(r.events, (Events{"INIT", "a= 1", "c= three", "D= x=", "FINAL"}));
    EXPECT_EQ(warnings(), "");
}

TEST_F(KeywordReaderTest, GenreaderResults)
{
    // READ_INIT comes before the tag is checked, so it is seen even when identification fails;
    // READ_FINAL is then left out. In the overlong case 79 letters and "=" fill the 80 characters
    // exactly, so the cut word would look like a keyword if the failed read were ignored. In the
    // NUL case the third word starts with a NUL, reads as empty and is passed over, so "b=" is
    // missing.
    struct Case {
        const char *name;
        std::string input;
        const char *tag;
        int result;
        Events events;
        const char *warning;
    } cases[] = {
        {"identification only", "database= TW_config\n", "TW_config", 0, {"INIT", "FINAL"}, ""},
        {"empty file", "", "TW_config", 0, {"INIT", "FINAL"}, ""},
        {"not identified", "datapath= x\n", "TW_config", 0, {"INIT"}, "Not a Kelvan database\n"},
        {"wrong tag", "database= econ\nformat=\n", "health", 0, {"INIT"},
         "Database identification tag was not |health|\n"},
        {"tag missing", "database=", "econ", 0, {"INIT"}, ""},
        {"no tag asked", "format= x\n", nullptr, 1, {"INIT", "format=", "FINAL"}, ""},
        // An overlong word fails the reading, naming its line, instead of ending it quietly.
        {"overlong keyword", "database= t\nfirst=\n" + std::string(79, 'k') + "=morestuff later=\n", "t",
         0, {"INIT", "first="},
         "String exceded maximum size in rd_stringhelp\n"
         "Word longer than 80 characters on line 3: |kkkkkkkkkkkkkkkkkkkk...|\n"},
        {"NUL bytes", std::string("database= t\na=\0\0 \0b= c=\n", 24), "t", 1,
         {"INIT", "a=", "c=", "FINAL"}, ""},
    };
    for (Case &c : cases) {
        clear_log();
        Recorder r;
        EXPECT_EQ(KVgenreader(file(c.input), record, c.tag, &r), c.result) << c.name;
        EXPECT_EQ(r.events, c.events) << c.name;
        EXPECT_EQ(warnings(), c.warning) << c.name;
    }
}

TEST_F(KeywordReaderTest, GenreaderStopsWhenCallbackFails)
{
    // A callback that returns 0 ends the reading at once: failing at READ_INIT no keyword is read,
    // and failing at "b=" neither "c=" nor READ_FINAL follows. Failing at READ_FINAL still turns
    // the result to 0.
    const std::string text = "database= t\na= b= c=\n";
    Recorder init;
    init.fail_status = READ_INIT;
    EXPECT_EQ(KVgenreader(file(text), record, "t", &init), 0);
    EXPECT_EQ(init.events, (Events{"INIT"}));

    Recorder process;
    process.fail_key = "b=";
    EXPECT_EQ(KVgenreader(file(text), record, "t", &process), 0);
    EXPECT_EQ(process.events, (Events{"INIT", "a=", "b="}));

    Recorder final;
    final.fail_status = READ_FINAL;
    EXPECT_EQ(KVgenreader(file(text), record, "t", &final), 0);
    EXPECT_EQ(final.events, (Events{"INIT", "a=", "b=", "c=", "FINAL"}));
}

// A callback that reads another file in the middle of its own.
struct Nested {
    FILE *inner;
    Recorder inner_events;
    std::vector<std::string> outer_values;
};

int nested_reader(char *buffer, int status, void *data)
{
    auto *n = static_cast<Nested *>(data);
    if (status != READ_PROCESS) return 1;
    if (std::strcmp(buffer, "include=") == 0) {
        // A failed inner reading is passed on as a failure of the outer one.
        if (!KVgenreader(n->inner, record, "inner", &n->inner_events)) return 0;
    }
    char value[81];
    // Reads from the outer file again, which holds only if the inner KVgenreader restored it.
    // Otherwise "after" would not be found.
    KVrdword(value, 80);
    n->outer_values.push_back(value);
    return 1;
}

TEST_F(KeywordReaderTest, GenreaderNestsAndRestoresTheCurrentFile)
{
    Nested n{file("database= inner\nx= 1\n"), {}, {}};
    FILE *outer = file("database= outer\ninclude= after\ny= 2\n");
    FILE *before = file("before");
    // A third file is current before the call, so the word read at the end shows that the outer
    // KVgenreader restored it too.
    KVsetdbfp(before);
    EXPECT_EQ(KVgenreader(outer, nested_reader, "outer", &n), 1);
    EXPECT_EQ(n.outer_values, (std::vector<std::string>{"after", "2"}));
    EXPECT_EQ(n.inner_events.events, (Events{"INIT", "x=", "FINAL"}));
    EXPECT_EQ(word(), "before");
}

int fatal_reader(char *, int status, void *)
{
    // A fatal message, so control does not come back to KVgenreader by a normal return.
    if (status == READ_PROCESS) KVelog(-1, "stop\n");
    return 1;
}

TEST_F(KeywordReaderTest, FatalErrorInCallbackRestoresTheCurrentFile)
{
    FILE *before = file("before");
    KVsetdbfp(before);
    EXPECT_TRUE(runs_fatal([&] { KVgenreader(file("database= t\na=\n"), fatal_reader, "t", nullptr); }));
    // KVsetdbfp returns the file that was current until now, which lets the test check it without
    // reading.
    EXPECT_EQ(KVsetdbfp(nullptr), before);
}

}  // namespace
