// The Census Bureau's API answers a query with a JSON array of rows, each an array of
// strings (null where it has no value), the first row the header:
//   [["NAME","B19013_001E","state","county"],
//    ["Autauga County, Alabama","58731","01","001"], ...]
// Saved to a file, it imports like a CSV table of the same rows.
#pragma once

#include "app/data/csv_reader.h"

#include <string>

// Whether text is such an answer: its first character other than a blank (after a UTF-8
// byte order mark) is "[".
bool is_api_answer(const std::string &text);

// Parses an answer into table: strings, numbers and true/false as their text, null as an
// empty field. False with err set (line and row element) when it is no array of arrays of
// one width, or holds anything after its end.
bool api_answer_parse(const std::string &text, CsvTable *table, CsvError *err);
