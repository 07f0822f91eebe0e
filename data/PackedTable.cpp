/*
 * Converts tables between rows of 4-byte cells and a packed column-by-column form, and splits or
 * joins the text that carries several sealed tables. Reading has two stages: Parse checks the
 * whole layout and notes where each column's bytes lie, then UnpackRows matches those columns to
 * the schema and only then asks the caller for storage to fill. UnpackRawRows sends the same path
 * into a byte buffer, which PackedToSource prints as text. No state is kept between calls.
 */
#include "data/PackedTable.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace Data {
namespace {

// The hex escape ends at Z, which is no hex digit, so the literal is five bytes and the length
// given here must match.
constexpr std::string_view kMagic("\x7fZTB1", 5);
// Tables hold a few hundred rows; a count far past that is damage, and would
// otherwise make one short file claim gigabytes of rows.
constexpr std::uint32_t kMaxRows = 65535;

// Both name and data point into the packed content, so a column is usable only while that content
// lives. Behind data lie width × rows bytes, or four when width is 0.
struct PackedColumn {
    ColumnKind kind;
    std::uint8_t width;
    std::string_view name;
    const unsigned char* data;
};

struct PackedView {
    std::uint32_t rows = 0;
    std::vector<PackedColumn> columns;
};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// On failure v may be partly filled, so callers use it only after true. Each length is checked
// against the bytes left before p moves, which keeps p from passing end.
bool Parse(std::string_view packed, PackedView& v, std::string* why) {
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    if (!IsPacked(packed)) return fail("not packed records");
    const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
    const auto* end = p + packed.size();
    p += kMagic.size();
    if (end - p < 5) return fail("cut short in its header");
    v.rows = Le32(p);
    const unsigned count = p[4];
    p += 5;
    // A width 0 column takes four bytes whatever the row count, so the size checks below cannot
    // bound the rows; this limit does.
    if (v.rows > kMaxRows) return fail("claims too many rows");
    v.columns.resize(count);
    for (auto& c : v.columns) {
        if (end - p < 3) return fail("cut short in its column list");
        if (p[0] > 1) return fail("has a column of an unknown kind");
        c.kind = p[0] == 0 ? ColumnKind::Int : ColumnKind::Float;
        c.width = p[1];
        if (c.width != 0 && c.width != 1 && c.width != 2 && c.width != 4)
            return fail("has a column of an unknown width");
        // Fill sign-extends widths 1 and 2 as integers, which would mangle float bits.
        if (c.kind == ColumnKind::Float && c.width != 0 && c.width != 4)
            return fail("has a float column that is not 4 bytes");
        const unsigned len = p[2];
        p += 3;
        if (end - p < len) return fail("cut short in its column names");
        c.name = std::string_view(reinterpret_cast<const char*>(p), len);
        p += len;
    }
    // Records begin only after the last column header, hence a second pass. With 3 rows, a width 0
    // and a width 2 column take 4 + 6 = 10 bytes.
    for (auto& c : v.columns) {
        const size_t bytes = c.width == 0 ? 4 : size_t(c.width) * v.rows;
        if (size_t(end - p) < bytes) return fail("cut short in its records");
        c.data = p;
        p += bytes;
    }
    if (p != end) return fail("has bytes after its records");
    return true;
}

// A float that is not finite reads as 0, as an unparsable cell does.
std::uint32_t Finite(std::uint32_t bits) { return (bits & 0x7f800000u) == 0x7f800000u ? 0 : bits; }

// One column into rows `stride` bytes apart: each cell is a load and a store, four
// to a turn so the loop itself costs little beside them.
template <class Read>
void Spread(std::uint32_t rows, char* out, size_t stride, Read read) {
    auto put = [&](std::uint32_t r) {
        const std::uint32_t bits = read(r);
        std::memcpy(out + size_t(r) * stride, &bits, 4);
    };
    std::uint32_t r = 0;
    // For 10 rows the turns start at 0 and 4, and the loop below finishes rows 8 and 9.
    for (; r + 4 <= rows; r += 4) {
        put(r);
        put(r + 1);
        put(r + 2);
        put(r + 3);
    }
    for (; r < rows; ++r) put(r);
}

std::uint32_t Le16(const unsigned char* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

// Relies on earlier checks: UnpackRows has matched the column's kind to want, and Parse lets
// through only widths 0, 1, 2 and 4, so the default case is width 4.
void Fill(const PackedColumn& c, ColumnKind want, std::uint32_t rows, char* out, size_t stride) {
    const unsigned char* d = c.data;
    const bool real = want == ColumnKind::Float;
    switch (c.width) {
        case 0: {
            const std::uint32_t v = real ? Finite(Le32(d)) : Le32(d);
            Spread(rows, out, stride, [v](std::uint32_t) { return v; });
            break;
        }
        case 1:
            Spread(rows, out, stride, [d](std::uint32_t r) {
                // The signed cast comes before widening, so byte 0xFE becomes -2, not 254.
                return static_cast<std::uint32_t>(std::int32_t(std::int8_t(d[r])));
            });
            break;
        case 2:
            Spread(rows, out, stride, [d](std::uint32_t r) {
                return static_cast<std::uint32_t>(std::int32_t(std::int16_t(std::uint16_t(Le16(d + 2 * r)))));
            });
            break;
        default:
            if (real)
                Spread(rows, out, stride, [d](std::uint32_t r) { return Finite(Le32(d + 4 * r)); });
            else
                Spread(rows, out, stride, [d](std::uint32_t r) { return Le32(d + 4 * r); });
    }
}

// Writes only the low bytes, lowest first. A negative value survives as long as it fits the width:
// -2 in two bytes is FE FF, which Fill extends back to -2.
void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

}  // namespace

// substr clamps to the content's length, so short or empty content compares unequal and gives
// false.
bool IsPacked(std::string_view content) { return content.substr(0, kMagic.size()) == kMagic; }

// Cell c of row r sits at r × n + c in values. The first loop picks widths and writes the headers,
// the second writes the records in the same column order. The column count and each name length
// take one byte, so neither may exceed 255.
std::string PackTable(const TableSpec& spec, int rows, const std::vector<std::uint32_t>& values) {
    const size_t n = spec.columns.size();
    std::string out(kMagic);
    PutLe(out, static_cast<std::uint32_t>(rows), 4);
    out += static_cast<char>(n);
    std::vector<std::uint8_t> widths(n);
    for (size_t c = 0; c < n; ++c) {
        const ColumnSpec& col = spec.columns[c];
        bool same = true;
        std::int64_t lo = std::numeric_limits<std::int32_t>::max(),
                     hi = std::numeric_limits<std::int32_t>::min();
        for (int r = 0; r < rows; ++r) {
            const std::uint32_t bits = values[size_t(r) * n + c];
            // Compares bits, not numbers, so a float column mixing 0.0 and -0.0 does not count as
            // constant.
            same = same && bits == values[c];
            const auto v = static_cast<std::int32_t>(bits);
            lo = std::min<std::int64_t>(lo, v);
            hi = std::max<std::int64_t>(hi, v);
        }
        std::uint8_t w = 4;
        // Picks the narrowest width that loses nothing. Ints 5, 5, 5 give 0; -3 to 100 gives 1; a
        // 300 among them gives 2; a 40000 gives 4. A float column that varies stays at 4.
        if (rows == 0 || same)
            w = 0;
        else if (col.kind == ColumnKind::Int && lo >= -128 && hi <= 127)
            w = 1;
        else if (col.kind == ColumnKind::Int && lo >= -32768 && hi <= 32767)
            w = 2;
        widths[c] = w;
        const std::string_view name(col.name);
        out += static_cast<char>(col.kind == ColumnKind::Int ? 0 : 1);
        out += static_cast<char>(w);
        out += static_cast<char>(name.size());
        out.append(name);
    }
    for (size_t c = 0; c < n; ++c) {
        if (widths[c] == 0) {
            // With no rows there is no values[c] to read, yet Parse still expects four bytes for a
            // width 0 column.
            PutLe(out, rows ? values[c] : 0, 4);
            continue;
        }
        for (int r = 0; r < rows; ++r) PutLe(out, values[size_t(r) * n + c], widths[c]);
    }
    return out;
}

bool UnpackRows(const TableSpec& spec, std::string_view packed, GrowRows grow, void* list, std::string* why) {
    PackedView v;
    if (!Parse(packed, v, why)) return false;
    // Every column is looked up first, so a file that lacks one fills nothing.
    const PackedColumn* found[256];
    if (spec.columns.size() > 256) return false;
    for (size_t k = 0; k < spec.columns.size(); ++k) {
        const ColumnSpec& col = spec.columns[k];
        // The tool writes the schema's order, so the same position is tried first.
        found[k] = nullptr;
        if (k < v.columns.size() && v.columns[k].name == col.name)
            found[k] = &v.columns[k];
        else
            for (const auto& c : v.columns)
                if (c.name == col.name) {
                    found[k] = &c;
                    break;
                }
        // Cells are copied as raw bits, so an int column read into a float field would give a
        // meaningless number.
        if (!found[k] || found[k]->kind != col.kind) {
            if (why)
                *why = std::string(found[k] ? "holds the wrong kind of value in column " : "has no column ") +
                       col.name;
            return false;
        }
    }
    // Called only once nothing can fail any more, which is what leaves the caller's list alone on
    // a bad file. Packed columns that the schema does not name are ignored.
    char* out = static_cast<char*>(grow(list, static_cast<int>(v.rows)));
    for (size_t k = 0; k < spec.columns.size(); ++k)
        Fill(*found[k], spec.columns[k].kind, v.rows, out + spec.columns[k].offset, spec.rowSize);
    return true;
}

std::optional<std::string> PackedToSource(const TableSpec& spec, std::string_view packed) {
    const auto rows = UnpackRawRows(spec, packed);
    if (!rows) return std::nullopt;
    std::string out = "#";
    for (size_t k = 0; k < spec.columns.size(); ++k) {
        out += k ? "," : " ";
        out += spec.columns[k].name;
    }
    out += '\n';
    char num[32];
    for (int r = 0; r < rows->count; ++r) {
        const char* row = rows->row(r);
        for (size_t k = 0; k < spec.columns.size(); ++k) {
            if (k) out += ',';
            const std::uint32_t bits = GetCell(row, spec.columns[k]);
            std::to_chars_result res;
            if (spec.columns[k].kind == ColumnKind::Int) {
                res = std::to_chars(num, num + sizeof num, static_cast<std::int32_t>(bits));
            } else {
                float f;
                std::memcpy(&f, &bits, 4);
                // Without a precision, to_chars gives the shortest text that reads back as the
                // same float, whatever the locale.
                res = std::to_chars(num, num + sizeof num, f);
            }
            out.append(num, res.ptr);
        }
        out += '\n';
    }
    return out;
}

// The entries are views into bundle, so its text must outlive them.
std::vector<BundleEntry> SplitBundle(std::string_view bundle) {
    std::vector<BundleEntry> out;
    size_t start = 0;
    while (start < bundle.size()) {
        const void* nl = std::memchr(bundle.data() + start, '\n', bundle.size() - start);
        const size_t end = nl ? size_t(static_cast<const char*>(nl) - bundle.data()) : bundle.size();
        std::string_view line = bundle.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t space = line.find(' ');
        // Splits at the first space only; a line without a space, or starting with one, is
        // skipped.
        if (space != std::string_view::npos && space > 0)
            out.push_back({line.substr(0, space), line.substr(space + 1)});
        start = end + 1;
    }
    return out;
}

// SplitBundle gives the same pairs back only if no name is empty or holds a space, and neither
// part holds a line break.
std::string JoinBundle(const std::vector<std::pair<std::string, std::string>>& sealedByName) {
    std::string out;
    for (const auto& [name, sealed] : sealedByName) {
        out += name;
        out += ' ';
        out += sealed;
        out += '\n';
    }
    return out;
}

std::optional<RawRows> UnpackRawRows(const TableSpec& spec, std::string_view packed, std::string* why) {
    RawRows rows;
    // Set before UnpackRows runs, because grow reads it to size the buffer.
    rows.rowSize = spec.rowSize;
    // Captures nothing, so it converts to the plain function pointer GrowRows; the target arrives
    // through list instead. Zero filling gives bytes outside the schema's columns a fixed value.
    auto grow = [](void* list, int n) -> void* {
        auto& r = *static_cast<RawRows*>(list);
        r.count = n;
        r.bytes.assign(static_cast<size_t>(n) * r.rowSize, 0);
        return r.bytes.data();
    };
    if (!UnpackRows(spec, packed, grow, &rows, why)) return std::nullopt;
    return rows;
}

}  // namespace Data
