// The CSV reader on arbitrary bytes: it either refuses the input with a line and column
// inside it, or gives records of one field count that, written back in RFC 4180 quoting,
// read back the same. Every field also goes through the number reader of the import.
#include "app/data/csv_import.h"
#include "app/data/csv_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

static std::string quoted(const std::vector<std::vector<std::string>> &records)
{
    std::string out;
    for (const auto &rec : records) {
        for (size_t i = 0; i < rec.size(); i++) {
            if (i) out += ',';
            out += '"';
            for (char c : rec[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CsvTable table;
    CsvError err;
    if (!csv_parse(text, &table, &err)) {
        int lines = 1;
        for (char c : text) lines += c == '\n' || c == '\r';
        if (err.line < 1 || err.line > lines || err.column < 1 || err.message.empty()) std::abort();
        return 0;
    }
    if (table.records.size() != table.line_of.size()) std::abort();
    for (size_t r = 0; r < table.records.size(); r++) {
        if (table.records[r].size() != table.records[0].size()) std::abort();
        if (r && table.line_of[r] <= table.line_of[r - 1]) std::abort();
        for (const std::string &f : table.records[r]) {
            double v;
            if (csv_number(f, &v) && !std::isfinite(v)) std::abort();
        }
    }
    CsvTable again;
    if (!csv_parse(quoted(table.records), &again, &err) || again.records != table.records) std::abort();
    return 0;
}
