/*
 * Holds the list of table schemas and reads CSV sources against them. ReadSource walks the lines,
 * uses the header to map each source column to its schema position, then parses the cells into
 * 32-bit patterns and gathers problems as text instead of stopping at the first. PutCell and
 * GetCell move the same kind of pattern in and out of row structs at a column's offset.
 * TableTextFromSource is the plain route, which copies data lines without looking at their cells.
 */
#include "data/TableSchema.h"

#include <cstring>

#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"

namespace Data {
namespace {

// Calls fn with a 1-based number and the line without its ending. Blank lines count too, so
// numbers match the source: "a\r\n\nb" gives 1 "a", 2 "", 3 "b". A final line feed adds no extra
// line, and empty text makes no call.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(++number, line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }

// Splits at every comma with no quoting rules. Empty cells are kept, so "1,,3" gives three cells,
// "1," two and an empty line one. The views point into the caller's text.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t s = 0;
    while (true) {
        size_t e = line.find(',', s);
        cells.push_back(line.substr(s, e == std::string_view::npos ? std::string_view::npos : e - s));
        if (e == std::string_view::npos) break;
        s = e + 1;
    }
    return cells;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

int TableSpec::Find(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (name == columns[i].name) return static_cast<int>(i);
    return -1;
}

// Built on the first call, so it does not depend on the start-up order of other files. The list is
// const from then on, which keeps the pointers from FindTableSpec valid.
const std::vector<TableSpec>& AllTableSpecs() {
    static const std::vector<TableSpec> kSpecs = {
        NewMeatData::Spec(),       CustomerData::Spec(),   CoinRubyUpItem::Spec(),
        Mission_Item_Data::Spec(), AD_Buff_Data::Spec(),   QuestData::Spec(),
        Temple_Data::Spec(),       Pass_Data::DailySpec(), Pass_Data::QuestSpec(),
    };
    return kSpecs;
}

const TableSpec* FindTableSpec(std::string_view file) {
    for (const auto& s : AllTableSpecs())
        if (file == s.file) return &s;
    return nullptr;
}

// Copies raw bytes, so one function serves int and float fields alike. The row must be the struct
// the column was built from, since the offset is not checked.
void PutCell(void* row, const ColumnSpec& column, std::uint32_t bits) {
    std::memcpy(static_cast<char*>(row) + column.offset, &bits, sizeof bits);
}
std::uint32_t GetCell(const void* row, const ColumnSpec& column) {
    std::uint32_t bits;
    std::memcpy(&bits, static_cast<const char*>(row) + column.offset, sizeof bits);
    return bits;
}

// The header goes away with the other "#" lines, and the last line gets a line feed even if the
// source lacks one.
std::string TableTextFromSource(std::string_view source) {
    std::string out;
    ForEachLine(source, [&](int, std::string_view line) {
        if (line.empty() || IsComment(line)) return;
        out.append(line);
        out += '\n';
    });
    return out;
}

SourceTable ReadSource(const TableSpec& spec, std::string_view source, const std::string& where) {
    SourceTable t;
    auto& problems = t.problems;
    const size_t width = spec.columns.size();
    std::vector<int> toSpec;  // header position -> schema column
    bool headerSeen = false, headerBad = false;
    // Reused for every line. No stale cell can survive, because an accepted header names each
    // column exactly once and a row must have as many cells as the header.
    std::vector<std::uint32_t> row(width);
    ForEachLine(source, [&](int number, std::string_view line) {
        const std::string at = where + ":" + std::to_string(number) + ":";
        if (!headerSeen) {
            headerSeen = true;
            if (!IsComment(line)) {
                // Quotes the first two column names, so a schema needs at least two columns.
                problems.push_back(at + "1: the first line must name the columns (\"# " +
                                   spec.columns[0].name + "," + spec.columns[1].name + ",...\")");
                headerBad = true;
                return;
            }
            auto names = SplitCells(line.substr(1));
            std::vector<bool> named(width, false);
            for (size_t c = 0; c < names.size(); ++c) {
                const std::string_view name = Trim(names[c]);
                const int k = spec.Find(name);
                if (k < 0) {
                    problems.push_back(at + std::to_string(c + 1) + ": \"" + std::string(name) +
                                       "\" is not a column of " + spec.file);
                } else if (named[static_cast<size_t>(k)]) {
                    problems.push_back(at + std::to_string(c + 1) + ": column " + std::string(name) +
                                       " is named twice");
                } else {
                    named[static_cast<size_t>(k)] = true;
                }
                // Unknown names store -1 to keep positions aligned. That value is never used as an
                // index, because any header problem stops the rows from being read.
                toSpec.push_back(k);
            }
            for (size_t k = 0; k < width; ++k)
                if (!named[k])
                    problems.push_back(at + "1: no column " + std::string(spec.columns[k].name) + " (" +
                                       spec.file + " needs it)");
            // Only header problems can be in the list at this point, so a non-empty list means a
            // bad header.
            headerBad = !problems.empty();
            return;
        }
        if (headerBad || line.empty() || IsComment(line)) return;
        auto cells = SplitCells(line);
        if (cells.size() != toSpec.size()) {
            // A plain table text would repeat the last cell for missing columns; in
            // our own sources that is always a slip.
            problems.push_back(
                at + std::to_string(cells.size() < toSpec.size() ? cells.size() + 1 : toSpec.size() + 1) +
                ": row has " + std::to_string(cells.size()) + " cells, " + spec.file + " needs " +
                std::to_string(toSpec.size()));
            return;
        }
        // Parsing goes on after a bad cell so that each one in the row is reported; the row itself
        // is then left out.
        bool ok = true;
        for (size_t c = 0; c < cells.size(); ++c) {
            const ColumnSpec& col = spec.columns[static_cast<size_t>(toSpec[c])];
            std::uint32_t bits = 0;
            if (col.kind == ColumnKind::Int) {
                auto v = ParseInt(cells[c]);
                if (v) std::memcpy(&bits, &*v, 4);
                ok = ok && v.has_value();
                if (!v)
                    problems.push_back(at + std::to_string(c + 1) + ": \"" + std::string(cells[c]) +
                                       "\" is not a whole number (" + col.name + ")");
            } else {
                auto v = ParseFloat(cells[c]);
                if (v) std::memcpy(&bits, &*v, 4);
                ok = ok && v.has_value();
                if (!v)
                    problems.push_back(at + std::to_string(c + 1) + ": \"" + std::string(cells[c]) +
                                       "\" is not a number (" + col.name + ")");
            }
            // Puts the cell in schema order. With schema a,b and header "# b,a", toSpec is {1, 0},
            // so the line "7,9" is stored as 9, 7.
            row[static_cast<size_t>(toSpec[c])] = bits;
        }
        if (!ok) return;
        // Whole rows only, so values.size() stays rows times width.
        t.values.insert(t.values.end(), row.begin(), row.end());
        ++t.rows;
    });
    // Reached with the flag unset only for empty text, where the callback never ran.
    if (!headerSeen) problems.push_back(where + ": empty source (the first line must name the columns)");
    return t;
}

std::vector<std::string> CheckSource(const TableSpec& spec, std::string_view source,
                                     const std::string& where) {
    return ReadSource(spec, source, where).problems;
}

}  // namespace Data
