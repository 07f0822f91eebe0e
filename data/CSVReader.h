#pragma once
// Rows of text cells from a table file (or from plain text). Lines end with a line
// feed; empty lines are skipped; cells are split at every "," with no quoting and
// no trimming, so a carriage return stays at the end of a line's last cell (the
// numeric readers ignore surrounding white space, the text reader keeps it).
//
// Loaders read a row's cells left to right without naming columns; the running
// `offset` never passes the last cell, so a short row repeats its last value for
// every missing column instead of reading past its end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Data {

// Decimal integer with optional sign and surrounding white space; nullopt when
// the text is empty, not a number or outside the 32-bit range.
std::optional<int> ParseInt(std::string_view text);
// Decimal number ("." point, optional exponent, optional sign, surrounding white
// space); nullopt when empty, not a finite number or outside the float range.
std::optional<float> ParseFloat(std::string_view text);

class CSVReader {
public:
    class Row {
    public:
        std::vector<std::string> cell;  // at least one
        int offset = 0;

        // A column index i >= 0 first moves `offset` to i (at most the last cell);
        // i < 0 reads at the current offset. Afterwards the offset moves on by one
        // unless it already stands on the last cell.
        int IntValue(int i = -1);      // 0 when empty or unparsable
        float FloatValue(int i = -1);  // 0 when empty or unparsable
        std::string StringValue(int i = -1);
        bool BoolValue(int i = -1);                  // IntValue == 1
        std::vector<int> IntArrayValue(int i = -1);  // "3_5_7"; a piece that is no number reads 0
        // Moves the offset by i (not 0), kept between the first and the last cell.
        void Offset(int i);

    private:
        const std::string& Take(int i);
    };

    std::vector<Row> rows;

    // Reads the table file "Data/Encrypt/" + fileName through the world's resources.
    // Missing: logs "Load fail : <path>" and gives no rows; damaged: no rows.
    static CSVReader Load(const std::string& fileName);
    static CSVReader LoadFromString(std::string_view lines);

    // The row at i with its offset reset to 0, or null past the end.
    Row* GetRow(int i);
    int Count() const { return static_cast<int>(rows.size()); }
    void Clear() { rows.clear(); }
};

}  // namespace Data
