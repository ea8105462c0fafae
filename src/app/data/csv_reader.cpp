/*
 * Turns a whole text in memory into records of string fields in one pass. Each turn of the main
 * loop in csv_parse reads one field; a comma stores it in the open record, and a line end or the
 * end of the text closes the record through end_record. Closing compares the field count with the
 * first record's and stores the starting line, so records and line_of stay the same length. After
 * a failure the table still holds the records closed before it.
 */
#include "app/data/csv_reader.h"

namespace {

bool fail(CsvError *err, int line, int column, const std::string &message)
{
    err->line = line;
    err->column = column;
    err->message = message;
    return false;
}

}  // namespace

std::string csv_error_text(const CsvError &err)
{
    return "line " + std::to_string(err.line) + ", column " + std::to_string(err.column) + ": " +
           err.message;
}

bool csv_parse(const std::string &text, CsvTable *table, CsvError *err)
{
    table->records.clear();
    table->line_of.clear();
    size_t i = 0;
    const size_t n = text.size();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;

    int line = 1;
    std::vector<std::string> record;
    std::string field;
    int record_line = 1;
    bool record_open = false;  // something of the current record has been read

    // A line end is CR LF, LF or CR; returns its length at p (0: none).
    auto line_end = [&](size_t p) -> size_t {
        if (p >= n) return 0;
        if (text[p] == '\n') return 1;
        if (text[p] == '\r') return (p + 1 < n && text[p + 1] == '\n') ? 2 : 1;
        return 0;
    };
    auto end_record = [&]() -> bool {
        record.push_back(std::move(field));
        // A moved-from string has no promised content, so it is emptied before the next field is
        // gathered in it.
        field.clear();
        // The first record sets the width. With a header of 3 fields, a record of 2 fails with
        // column 2, its own field count, and is not stored.
        if (!table->records.empty() && record.size() != table->records[0].size())
            return fail(err, record_line, static_cast<int>(record.size()),
                        std::to_string(record.size()) + " fields where the header has " +
                            std::to_string(table->records[0].size()));
        table->records.push_back(std::move(record));
        table->line_of.push_back(record_line);
        record.clear();
        record_open = false;
        return true;
    };

    while (i < n) {
        if (!record_open) {
            // Blank lines between records are skipped.
            if (size_t e = line_end(i)) {
                i += e;
                line++;
                continue;
            }
            record_line = line;
            record_open = true;
        }
        const int column = static_cast<int>(record.size()) + 1;
        if (text[i] == '"') {
            // A quoted field runs to the quote that is not doubled.
            const int open_line = line;
            i++;
            for (;;) {
                if (i >= n) return fail(err, open_line, column, "a quote is never closed");
                char c = text[i];
                if (c == '\0') return fail(err, line, column, "a NUL byte (not a text file)");
                if (c == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        // Of two quotes one is kept: "a""b" yields a"b.
                        field += '"';
                        i += 2;
                        continue;
                    }
                    i++;
                    break;
                }
                if (size_t e = line_end(i)) {
                    // The line end stays in the field as written, CR LF included, and is counted
                    // so that later errors name the right line.
                    field.append(text, i, e);
                    i += e;
                    line++;
                    continue;
                }
                field += c;
                i++;
            }
            if (i < n && text[i] != ',' && !line_end(i))
                return fail(err, line, column, "text after the closing quote");
        } else {
            while (i < n && text[i] != ',' && !line_end(i)) {
                if (text[i] == '"') return fail(err, line, column, "a quote inside an unquoted field");
                if (text[i] == '\0') return fail(err, line, column, "a NUL byte (not a text file)");
                field += text[i++];
            }
        }
        if (i < n && text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            i++;
            // The loop would end here with the last, empty field not yet stored; "a,b," has 3
            // fields.
            if (i == n && !end_record()) return false;  // "a,b," at the very end
            continue;
        }
        if (!end_record()) return false;
        // At the end of the text line_end gives 0, so a last record without a line end is complete
        // too.
        if (size_t e = line_end(i)) {
            i += e;
            line++;
        }
    }
    return true;
}
