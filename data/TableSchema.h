#pragma once
// The column layout of every table file, shared by tablegen (which refuses a CSV
// row that does not fit) and the tests.
#include <string>
#include <string_view>
#include <vector>

namespace Data {

enum class ColumnKind { Int, Float };

struct ColumnSpec {
    const char* name;
    ColumnKind kind;
};

struct TableSpec {
    const char* file;  // name of the table file under Data/Encrypt/
    std::vector<ColumnSpec> columns;
};

// The nine table files, in a fixed order.
const std::vector<TableSpec>& AllTableSpecs();
const TableSpec* FindTableSpec(std::string_view file);

// A CSV source as kept in content/tables: lines beginning with "#" are comments
// for maintainers (the column names), CR LF is accepted. Returns the table text
// the game reads: data lines only, each ended by a line feed.
std::string TableTextFromSource(std::string_view source);

// Every cell checked against its column: the right number of cells and numbers
// that parse. Each problem reads "<where>:<line>:<column>: <what>" with 1-based
// line and column numbers of the source.
std::vector<std::string> CheckSource(const TableSpec& spec, std::string_view source,
                                     const std::string& where);

}  // namespace Data
