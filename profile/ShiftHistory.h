#pragma once
// The player's own history of shifts, kept in the save record: the figures of the last
// 50 shifts (oldest first) and the best of every shift played. The results screen
// shows a shift beside the average and the best, the records popup charts the last
// 50, and the upgrade page reckons a price in shifts of recent takings.
#include <array>
#include <cstdint>

namespace Info {

class Chef_Save_Item;

inline constexpr int kHistoryShifts = 50;
// Shifts of takings the upgrade page's reckoning averages over.
inline constexpr int kRecentShifts = 10;

// The five figures of a shift, in this order everywhere (the record's history_Best too).
enum Figure { kServed = 0, kLost, kTakings, kBestSale, kBurnt, kFigures };
using ShiftFigures = std::array<int, kFigures>;

// Whether a larger figure is better (served, takings, best sale) or a smaller one (lost
// guests, burnt pieces).
bool MoreIsBetter(int figure);

// Appends a settled shift: the oldest of 50 drops out, the bests rise (or, for lost
// guests and burnt pieces, fall). Negative figures count as 0. `assisted` marks a shift
// played with the assist: the mark goes with the shift in the history and with every
// best it sets (a later best without the assist takes it off again).
void RecordShift(Chef_Save_Item& record, const ShiftFigures& shift, bool assisted = false);
// Shift i of the history had the assist / the best of `figure` was set with it.
bool HistoryAssistedAt(const Chef_Save_Item& record, int i);
bool BestAssisted(const Chef_Save_Item& record, int figure);
// Shifts held (at most 50) and in all.
int HistoryLength(const Chef_Save_Item& record);
int ShiftsRecorded(const Chef_Save_Item& record);
// Shift i of the history, 0 the oldest held.
ShiftFigures HistoryAt(const Chef_Save_Item& record, int i);
// The average of the last `shifts` held (all held with the default), rounded to the
// nearest whole; zeros when none is held.
ShiftFigures HistoryAverage(const Chef_Save_Item& record, int shifts = kHistoryShifts);
// The best of every shift recorded; zeros before the first.
ShiftFigures HistoryBest(const Chef_Save_Item& record);
// About how many shifts of recent takings (the average of the last 10) pay `missing`
// coins: rounded up, at least 1; -1 when there is no recent takings to go by.
int ShiftsToEarn(const Chef_Save_Item& record, std::int64_t missing);

}  // namespace Info
