// A reader of comma-separated values as RFC 4180 writes them: fields in double quotes may
// hold commas, line ends and doubled quotes; records end in CR LF, LF or CR; a UTF-8 byte
// order mark at the start is skipped, and so are blank lines. It is strict where a file
// would otherwise be read as something else: a quote inside an unquoted field, text after a
// closing quote, a quote never closed, a NUL byte, or a record whose field count differs
// from the first record's is an error with its line and column. Asked to, it keeps the
// records at the end that have fewer fields than the header (a table's notes and sources)
// apart instead.
//
// The fields are kept end to end in one string, so a table takes about the size of its file
// and four bytes a field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CsvTable {
    std::string text;            // every field of the records, unquoted, end to end
    std::vector<uint32_t> ends;  // where field c of record r ends: ends[r * width + c]
    size_t width = 0;            // fields of a record: the header's
    std::vector<int> line_of;    // line where each record starts, from 1; the first is the header
    // Records after the last full one with fewer fields, and their lines.
    std::vector<std::vector<std::string>> trailer;
    std::vector<int> trailer_line_of;

    size_t size() const { return line_of.size(); }
    std::string_view field(size_t r, size_t c) const
    {
        size_t i = r * width + c;
        uint32_t from = i ? ends[i - 1] : 0;
        return std::string_view(text).substr(from, ends[i] - from);
    }
    std::string cell(size_t r, size_t c) const { return std::string(field(r, c)); }
    std::vector<std::string> record(size_t r) const;
    std::vector<std::vector<std::string>> records() const;
    // Adds a record of the header's width (the first one added is the header).
    void append(const std::vector<std::string> &rec, int line);
};

struct CsvError {
    int line = 0;    // from 1
    int column = 0;  // the field's number in its record, from 1
    std::string message;
};

// Parses text into table. Returns false with err filled on a malformed file. With
// keep_trailer, short records after the last full record go to table->trailer.
bool csv_parse(std::string text, CsvTable *table, CsvError *err, bool keep_trailer = false);

// The message of a record of another width: "2 fields where the header has 3".
std::string csv_count_text(size_t fields, size_t width);

// "line 3, column 2: a quote never closed"
std::string csv_error_text(const CsvError &err);
