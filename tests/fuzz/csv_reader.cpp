// The CSV reader on arbitrary bytes: it either refuses the input with a line and column
// inside it, or gives records of one field count that, written back in RFC 4180 quoting,
// read back the same; asked to (by the first byte's low bit), it keeps short records at the
// end apart. Every field also goes through the number reader of the import.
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
    const bool keep_trailer = size && data[0] & 1;
    if (!csv_parse(text, &table, &err, keep_trailer)) {
        int lines = 1;
        for (char c : text) lines += c == '\n' || c == '\r';
        if (err.line < 1 || err.line > lines || err.column < 1 || err.message.empty()) std::abort();
        return 0;
    }
    const std::vector<std::vector<std::string>> records = table.records();
    if (table.ends.size() != records.size() * table.width) std::abort();
    for (size_t r = 0; r < records.size(); r++) {
        if (records[r].size() != table.width) std::abort();
        if (r && table.line_of[r] <= table.line_of[r - 1]) std::abort();
        for (const std::string &f : records[r]) {
            double v;
            if (csv_number(f, &v) && !std::isfinite(v)) std::abort();
        }
    }
    for (size_t t = 0; t < table.trailer.size(); t++)
        if (!keep_trailer || table.trailer[t].size() >= table.width ||
            (!table.line_of.empty() && table.trailer_line_of[t] <= table.line_of.back()))
            std::abort();
    CsvTable again;
    if (!csv_parse(quoted(records), &again, &err) || again.records() != records) std::abort();
    return 0;
}
