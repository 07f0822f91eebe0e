#pragma once
// One schema per table: the column names, what each holds and where it goes in the
// row struct. The same schema reads a table's CSV source by column name (tablegen
// and the tests), packs and unpacks the records the game loads, and fills a row
// from a plain table text cell by cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Data {

enum class ColumnKind : std::uint8_t { Int, Float };

struct ColumnSpec {
    const char* name;  // as the source's header line names it
    ColumnKind kind;
    std::uint16_t offset;  // byte offset of the 4-byte field in the row struct
};

struct TableSpec {
    const char* file;       // the table's name, as its file under Data/Encrypt/ is called
    std::uint16_t rowSize;  // sizeof the row struct
    // In the order a plain table text holds them, which is the order its cells are
    // read in when it has no header.
    std::vector<ColumnSpec> columns;

    int Find(std::string_view name) const;  // position in `columns`, or -1
};

// Builds the columns of row struct R from its fields, so the offsets can never
// disagree with the struct.
template <class R>
struct Columns {
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>,
                  "table rows are plain structs of ints and floats");

    template <class T>
    static ColumnSpec Of(const char* name, T R::*field) {
        return {name, KindOf<T>(), At(&(Probe().*field))};
    }
    template <class T, std::size_t N>
    static ColumnSpec Of(const char* name, std::array<T, N> R::*field, std::size_t k) {
        return {name, KindOf<T>(), At(&(Probe().*field)[k])};
    }

private:
    template <class T>
    static constexpr ColumnKind KindOf() {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "a column is an int or a float");
        static_assert(sizeof(T) == 4);
        return std::is_same_v<T, int> ? ColumnKind::Int : ColumnKind::Float;
    }
    static const R& Probe() {
        static const R probe{};
        return probe;
    }
    static std::uint16_t At(const void* field) {
        return static_cast<std::uint16_t>(static_cast<const char*>(field) -
                                          reinterpret_cast<const char*>(&Probe()));
    }
};

// The nine tables, in a fixed order.
const std::vector<TableSpec>& AllTableSpecs();
const TableSpec* FindTableSpec(std::string_view file);

// A CSV source as kept in content/tables. Its first line is a "#" line naming the
// columns ("# item_Type,meat_Lv,..."), in any order, each of the table's columns
// exactly once; later lines beginning with "#" are comments; CR LF is accepted.
struct SourceTable {
    int rows = 0;
    // rows × spec columns, in the schema's column order: the 32-bit pattern of each
    // int or float.
    std::vector<std::uint32_t> values;
    // Each reads "<where>:<line>:<column>: <what>" (1-based, of the source).
    std::vector<std::string> problems;
};
SourceTable ReadSource(const TableSpec& spec, std::string_view source, const std::string& where);
// Only the problems of ReadSource.
std::vector<std::string> CheckSource(const TableSpec& spec, std::string_view source,
                                     const std::string& where);

// The data lines of a source (no "#" lines, no blank lines), each ended by a line
// feed: the plain table text of the same rows.
std::string TableTextFromSource(std::string_view source);

// Writes one value into a row struct through its column.
void PutCell(void* row, const ColumnSpec& column, std::uint32_t bits);
std::uint32_t GetCell(const void* row, const ColumnSpec& column);

}  // namespace Data
