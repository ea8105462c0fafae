// A reader of comma-separated values as RFC 4180 writes them: fields in double quotes may
// hold commas, line ends and doubled quotes; records end in CR LF, LF or CR; a UTF-8 byte
// order mark at the start is skipped, and so are blank lines. It is strict where a file
// would otherwise be read as something else: a quote inside an unquoted field, text after a
// closing quote, a quote never closed, a NUL byte, or a record whose field count differs
// from the first record's is an error with its line and column.
#pragma once

#include <string>
#include <vector>

struct CsvTable {
    std::vector<std::vector<std::string>> records;  // the first one is the header
    std::vector<int> line_of;                       // line where each record starts, from 1
};

struct CsvError {
    int line = 0;    // from 1
    int column = 0;  // the field's number in its record, from 1
    std::string message;
};

// Parses text into table. Returns false with err filled on a malformed file.
bool csv_parse(const std::string &text, CsvTable *table, CsvError *err);

// "line 3, column 2: a quote never closed"
std::string csv_error_text(const CsvError &err);
