#pragma once
// The packed form of a table, which tablegen writes and the game loads: typed
// records, column by column, each column named, so loading splits no text and
// parses no number. It travels inside the same sealed envelope as a plain table
// text (digest, cipher, Base64; see Security.h), so a damaged or tampered file is
// refused by the same gate.
//
// Layout, little-endian:
//   "\x7fZTB" "1"           magic and version
//   u32 rows, u8 columns
//   per column: u8 kind (0 int, 1 float), u8 width (0, 1, 2 or 4), u8 name length, name
//   per column, in that order: width 0 = one 4-byte value shared by every row;
//   width 1 or 2 = each row's int in that many bytes, sign-extended; 4 = each row's
//   int or float bits.
//
// The game's tables ship as one bundle file, "Data/Encrypt/Tables": one line per
// table, "<name> <sealed table>", so one file is read at start-up while each table
// is still sealed, checked and loaded on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableSchema.h"

namespace Data {

constexpr std::string_view kBundleFile = "Tables";

// True when the checked content of a table file is packed records (else it is a
// plain table text).
bool IsPacked(std::string_view content);

// Packs `rows` rows of `values` (rows × spec columns, schema order, as ReadSource
// gives them).
std::string PackTable(const TableSpec& spec, int rows, const std::vector<std::uint32_t>& values);

// Grows a caller's row list to `rows` default rows and gives their storage
// (spec.rowSize bytes apart).
using GrowRows = void* (*)(void* list, int rows);

// Fills row structs from packed content, every schema column found by name. False
// when the content is malformed or lacks a column of the schema (then `why`, if
// given, says what, and the list is left alone).
bool UnpackRows(const TableSpec& spec, std::string_view packed, GrowRows grow, void* list, std::string* why);

// The rows of any schema as raw bytes, `rowSize` apart, for code that reads a table
// without its row struct (the table tool's checks, tests, the fuzzer): the same fill
// as UnpackRows, cells read back with GetCell.
struct RawRows {
    std::vector<char> bytes;
    size_t rowSize = 0;
    int count = 0;
    const char* row(int r) const { return bytes.data() + static_cast<size_t>(r) * rowSize; }
};
std::optional<RawRows> UnpackRawRows(const TableSpec& spec, std::string_view packed,
                                     std::string* why = nullptr);

// A packed table back as a source: a "#" header naming the schema columns, then
// one line per row (what `tablegen --decode` prints).
std::optional<std::string> PackedToSource(const TableSpec& spec, std::string_view packed);

// The bundle's lines: each table's name and its sealed file text.
struct BundleEntry {
    std::string_view name, sealed;
};
std::vector<BundleEntry> SplitBundle(std::string_view bundle);
std::string JoinBundle(const std::vector<std::pair<std::string, std::string>>& sealedByName);

}  // namespace Data
