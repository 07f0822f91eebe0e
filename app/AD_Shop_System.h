#pragma once
// The nine timed buff boxes as a shift sees them. A box runs until the end time the
// profile keeps for it (the buff shop sets it an hour ahead); what it is worth comes
// from the buff table, doubled. Both are read once at shift start, so a box that
// runs out mid-shift keeps working until the shift is over.
#include <array>

class AD_Shop_System {
public:
    static AD_Shop_System& Singleton();

    // Box k runs.
    std::array<bool, 9> ad_Box_Buff_On{};
    // Row i, column j: twice stat j of the buff table's type i + 1; -2 when the
    // table has no such type.
    std::array<std::array<int, 3>, 13> buff_Value{};

    // At a shift's start: clears everything, then reads the boxes afresh (a replay
    // gets the ones its shift ran with; ShiftRecorder::Boxes).
    void Initialize();
    // Fills the values from the buff table and the running flags from the profile's
    // end times against the current UTC time.
    void Check_Buff_Time();

    // What box k adds while it runs, else 0. A box whose table row is missing reads
    // -2 in buff_Value; it adds nothing rather than taking hearts, pieces or
    // patience away from a player who switched it on.
    int RunningValue(int k) const;

    // The cooked pieces each tray starts a shift with: what the head-start box adds
    // (0 when it does not run) and the early quests' help (3 up to quest 10, 1 up to 20).
    static int TrayStartPieces(int questLevel, int headStartValue);
};
