/*
 * Keeps each figure of a shift in its own array of the save record, where one index means the same
 * shift in every array and in the assist marks. RecordShift fills the arrays from the front and,
 * once 50 are held, moves them one place down and writes the newest last. The readers learn from
 * history_Count how many entries are real; it goes on counting past 50, and rises only after the
 * shift is written.
 */
#include "profile/ShiftHistory.h"

#include <algorithm>
#include <cmath>

#include "profile/Chef_Save_Item.h"

namespace Info {
namespace {

// The order must match the Figure enum, because callers pick a column by its figure number.
std::array<std::array<int, kHistoryShifts>*, kFigures> Columns(Chef_Save_Item& r) {
    return {&r.history_Served, &r.history_Lost, &r.history_Takings, &r.history_BestSale, &r.history_Burnt};
}
std::array<const std::array<int, kHistoryShifts>*, kFigures> Columns(const Chef_Save_Item& r) {
    return {&r.history_Served, &r.history_Lost, &r.history_Takings, &r.history_BestSale, &r.history_Burnt};
}

}  // namespace

bool MoreIsBetter(int figure) { return figure != kLost && figure != kBurnt; }

int ShiftsRecorded(const Chef_Save_Item& r) { return std::max(0, r.history_Count); }
int HistoryLength(const Chef_Save_Item& r) { return std::min(ShiftsRecorded(r), kHistoryShifts); }

void RecordShift(Chef_Save_Item& r, const ShiftFigures& shift, bool assisted) {
    const int held = HistoryLength(r);
    auto columns = Columns(r);
    auto& marks = r.history_Assisted;
    if (held == kHistoryShifts) {
        std::rotate(marks.begin(), marks.begin() + 1, marks.end());
        marks.back() = assisted ? 1 : 0;
    } else {
        marks[static_cast<size_t>(held)] = assisted ? 1 : 0;
    }
    for (int f = 0; f < kFigures; ++f) {
        auto& c = *columns[static_cast<size_t>(f)];
        const int v = std::max(0, shift[static_cast<size_t>(f)]);
        if (held == kHistoryShifts) {
            std::rotate(c.begin(), c.begin() + 1, c.end());
            c.back() = v;
        } else {
            c[static_cast<size_t>(held)] = v;
        }
        int& best = r.history_Best[static_cast<size_t>(f)];
        int& mark = r.history_BestAssisted[static_cast<size_t>(f)];
        // A fresh best of 0 could never be beaten by lost guests or burnt pieces: with 3 lost, 3 <
        // 0 is false. The first shift therefore sets every best outright.
        const bool first = ShiftsRecorded(r) == 0;
        const bool better = MoreIsBetter(f) ? v > best : v < best;
        if (first || better) {
            best = v;
            mark = assisted ? 1 : 0;
        } else if (v == best && !assisted) {
            mark = 0;  // matched without the assist: the best no longer needs the mark
        }
    }
    if (r.history_Count < 0) r.history_Count = 0;
    // Stops at the largest value, since a wrap to a negative count would read as an empty history.
    if (r.history_Count < INT32_MAX) ++r.history_Count;
}

bool HistoryAssistedAt(const Chef_Save_Item& r, int i) {
    if (i < 0 || i >= HistoryLength(r)) return false;
    return r.history_Assisted[static_cast<size_t>(i)] != 0;
}

bool BestAssisted(const Chef_Save_Item& r, int figure) {
    if (ShiftsRecorded(r) == 0 || figure < 0 || figure >= kFigures) return false;
    return r.history_BestAssisted[static_cast<size_t>(figure)] != 0;
}

ShiftFigures HistoryAt(const Chef_Save_Item& r, int i) {
    ShiftFigures s{};
    if (i < 0 || i >= HistoryLength(r)) return s;
    auto columns = Columns(r);
    for (int f = 0; f < kFigures; ++f)
        s[static_cast<size_t>(f)] = (*columns[static_cast<size_t>(f)])[static_cast<size_t>(i)];
    return s;
}

ShiftFigures HistoryAverage(const Chef_Save_Item& r, int shifts) {
    ShiftFigures avg{};
    const int held = HistoryLength(r);
    const int n = std::clamp(shifts, 0, held);
    if (n == 0) return avg;
    auto columns = Columns(r);
    for (int f = 0; f < kFigures; ++f) {
        // Summed in 64 bits, as 50 large takings can pass the int range.
        std::int64_t sum = 0;
        // The newest entries sit at the end: with 12 held and 10 asked for, i runs from 2 to 11.
        for (int i = held - n; i < held; ++i)
            sum += (*columns[static_cast<size_t>(f)])[static_cast<size_t>(i)];
        avg[static_cast<size_t>(f)] = static_cast<int>(std::llround(static_cast<double>(sum) / n));
    }
    return avg;
}

ShiftFigures HistoryBest(const Chef_Save_Item& r) {
    if (ShiftsRecorded(r) == 0) return {};
    return r.history_Best;
}

int ShiftsToEarn(const Chef_Save_Item& r, std::int64_t missing) {
    const int recent = HistoryAverage(r, kRecentShifts)[kTakings];
    if (recent <= 0) return -1;
    if (missing <= 0) return 1;
    // Rounds up: 1001 missing at 500 a shift gives (1001 + 499) / 500 = 3.
    const std::int64_t n = (missing + recent - 1) / recent;
    return static_cast<int>(std::clamp<std::int64_t>(n, 1, INT32_MAX));
}

}  // namespace Info
