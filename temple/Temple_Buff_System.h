#pragma once
// The temple's totals: what the twenty units' levels add to every shift (time, coin
// and ruby bonuses, the pass track's bonuses included) and the per-minute rates of
// the three timed rewards, plus each unit's level-up figures for the level screen.
// Nothing here is saved: Initialize recomputes everything from the save record, the
// profile's level-up timers and the temple table, over data already in memory.
#include <array>

#include "data/ProgressionTables.h"
#include "profile/TimeText.h"

namespace temple {

class Temple_Buff_System {
public:
    static constexpr int kUnits = Data::Temple_Data::kUnitCount;
    // Owned by the world.
    static Temple_Buff_System& Singleton();

    std::array<Data::Temple_LvUp_Data, kUnits> temple_Unit_Data{};
    int total_Time_Bonus = 0;
    int total_Coin_Bonus = 0;
    int total_Ruby_Bonus = 0;
    int total_Money_Buff = 0;
    int total_Meat_Buff = 0;
    int total_Ruby_Buff = 0;
    // Raised when a running level-up has run out and waits to be collected; whoever
    // shows the mark clears it before Initialize.
    bool isTemple_LvUp = false;

    void Initialize();
    void Set_Temple_Lv_Data();
    void Check_Time_Buff();
    void Check_Reward_Buff();
    void Check_Step_Buff();
    int Check_Lv_Build_Time(Info::DateTime start_time, int clear_Time, int isLvUp);

    // A unit counts as present from level 1.
    static bool Built(int unit);
};

}  // namespace temple
