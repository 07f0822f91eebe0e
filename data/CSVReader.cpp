/*
 * Splits table text into rows of string cells and turns single cells into numbers only when a
 * loader asks for them. Load takes a file's bytes from the current world's resources, passes them
 * through Security::Verify and hands the outcome to LoadFromString. The typed readers all fetch
 * their cell through Take, which moves the row's shared offset, so the order of reads decides
 * which column each one gets. GetRow rewinds that offset before a row is read.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/Security.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Data {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it must not outlive it; text of white space
// alone comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no "+"; a sign is allowed once, directly before the digits.
std::string_view StripPlus(std::string_view s, bool& ok) {
    ok = true;
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would lose its plus and parse as -5; a lone "+" is refused here
        // too.
        if (s.empty() || s.front() == '-' || s.front() == '+') ok = false;
    }
    return s;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    bool ok;
    std::string_view s = StripPlus(Trim(text), ok);
    if (!ok || s.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with p on the "a";
    // only the comparison with the end rejects it.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
    bool ok;
    std::string_view s = StripPlus(Trim(text), ok);
    if (!ok || s.empty()) return std::nullopt;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The character filter lets shapes such as "1-2" through; they fail here because parsing ends
    // before the text does.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// For the cells a, b, c, reads with i = -1 give a, b, c, c while offset goes 0, 1, 2, 2. The
// reference points into the row (or at the static empty string), so it holds only while the cells
// stay unchanged.
const std::string& CSVReader::Row::Take(int i) {
    static const std::string kEmpty;
    if (cell.empty()) return kEmpty;
    const int last = static_cast<int>(cell.size()) - 1;
    if (i >= 0) offset = i;
    if (offset > last) offset = last;
    if (offset < 0) offset = 0;
    const std::string& c = cell[static_cast<size_t>(offset)];
    if (offset < last) ++offset;
    return c;
}

int CSVReader::Row::IntValue(int i) { return ParseInt(Take(i)).value_or(0); }
float CSVReader::Row::FloatValue(int i) { return ParseFloat(Take(i)).value_or(0.f); }
std::string CSVReader::Row::StringValue(int i) { return Take(i); }
// Text such as "true" is no integer, so it reads 0 and counts as false, as does 2.
bool CSVReader::Row::BoolValue(int i) { return IntValue(i) == 1; }

// There is one number per piece between underscores, so "3__7" gives 3, 0, 7 and an empty cell
// gives a single 0, not an empty list.
std::vector<int> CSVReader::Row::IntArrayValue(int i) {
    std::string_view s = Take(i);
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        size_t end = s.find('_', start);
        out.push_back(
            ParseInt(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))
                .value_or(0));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

void CSVReader::Row::Offset(int i) {
    if (i == 0) return;
    const int last = static_cast<int>(cell.size()) - 1;
    // Widened so a huge step cannot overflow the position.
    long long o = static_cast<long long>(offset) + i;
    // The upper bound comes first: with no cells last is -1, and the second test then brings the
    // offset back to 0.
    if (o > last) o = last;
    if (o < 0) o = 0;
    offset = static_cast<int>(o);
}

CSVReader CSVReader::LoadFromString(std::string_view lines) {
    CSVReader r;
    r.rows.reserve(static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1);
    size_t start = 0;
    // Text ending in a line feed leaves start equal to the size; that last pass sees an empty line
    // and ends the loop.
    while (start <= lines.size()) {
        size_t end = lines.find('\n', start);
        std::string_view line =
            lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A line holding just a carriage return is not empty here and becomes a row with one cell.
        if (!line.empty()) {
            Row row;
            row.cell.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1);
            size_t cs = 0;
            while (true) {
                size_t ce = line.find(',', cs);
                row.cell.emplace_back(
                    line.substr(cs, ce == std::string_view::npos ? std::string_view::npos : ce - cs));
                // The piece is stored before this test, so "a," gives two cells, the second one
                // empty.
                if (ce == std::string_view::npos) break;
                cs = ce + 1;
            }
            r.rows.push_back(std::move(row));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return r;
}

CSVReader CSVReader::Load(const std::string& fileName) {
    const std::string path = "Data/Encrypt/" + fileName;
    auto& res = engine::World::Current().resources;
    // Probe first so the one line the game logs for a missing table is ours.
    if (!res.Exists(path, {"", ".bytes"})) {
        engine::Log::Error("Load fail : " + path);
        return {};
    }
    auto text = res.LoadBytes(path);
    if (!text) {
        engine::Log::Error("Load fail : " + path);
        return {};
    }
    // Each cell is copied into its own string, so the rows do not depend on the loaded bytes.
    return LoadFromString(Security::Verify(*text));
}

// The pointer leads into rows and is invalid once they are cleared or reallocated. Fetching the
// same row again rewinds it for earlier holders too.
CSVReader::Row* CSVReader::GetRow(int i) {
    if (i < 0 || i >= Count()) return nullptr;
    Row& r = rows[static_cast<size_t>(i)];
    r.offset = 0;
    return &r;
}

}  // namespace Data
