/*
 * Combines the temple table, the saved unit levels and the profile's level-up timers into one row
 * per unit, then sums those rows into the bonuses a shift and the timed rewards use. Initialize
 * fills the rows first because the time and reward sums read them; the step bonuses read the saved
 * levels directly. The results are a snapshot, so a changed level or timer shows only after
 * another run.
 */
#include "temple/Temple_Buff_System.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "temple/TempleActions.h"
#include "temple/TempleRules.h"

namespace temple {

namespace {
// Units with a fixed share of the shift's money and rubies.
constexpr int kCoinUnit = 12, kRubyUnit = 14, kStepBonus = 10;
}  // namespace

Temple_Buff_System& Temple_Buff_System::Singleton() {
    return engine::World::Current().Singleton<Temple_Buff_System>();
}

bool Temple_Buff_System::Built(int unit) {
    const auto& levels = Info::Chef_Save_Item::Singleton().temple_Unit_Level;
    // The range test stands before the index, so an out-of-range unit reads as not built.
    return unit >= 0 && unit < kUnits && levels[static_cast<size_t>(unit)] >= 1;
}

void Temple_Buff_System::Initialize() {
    Set_Temple_Lv_Data();
    Check_Time_Buff();
    Check_Reward_Buff();
    Check_Step_Buff();
}

void Temple_Buff_System::Set_Temple_Lv_Data() {
    const auto& table = Data::Temple_Data::Singleton();
    const auto& save = Info::Chef_Save_Item::Singleton();
    auto& my = Info::My::Singleton();
    for (int i = 0; i < kUnits; ++i) {
        auto& u = temple_Unit_Data[static_cast<size_t>(i)];
        const auto* row = table.GetData(i);
        if (!row) {
            // The table check refuses such a file at start; a unit without a row
            // simply adds nothing rather than taking the whole temple down.
            engine::Log::Error("===> no temple row for unit " + std::to_string(i));
            // The reset drops whatever an earlier run left in this slot.
            u = Data::Temple_LvUp_Data{};
            u.index = i;
            continue;
        }
        u.tab = row->tab;
        u.tab_Index = row->tab_index;
        u.index = i;
        u.temple_Lv = save.temple_Unit_Level[static_cast<size_t>(i)];
        u.plus_Time = row->plus_Time;
        u.stat = row->stat;
        u.stat_Point = row->stat_Point;
        u.unit = row->unit;
        u.up_Cost = row->up_Cost;
        u.lvUp_Time = row->build_Time;
        u.start_Time = my.Get_Temple_LvUp_Time(i);
        // The products scale with the level, so a unit at level 0 adds no time or stat points; at
        // level 3 with 5 per level it adds 15.
        u.lv_Plus_Time = u.plus_Time * u.temple_Lv;
        u.lv_Stat_Point = u.temple_Lv * u.stat_Point;
        u.lv_Up_Cost = u.temple_Lv * u.up_Cost;
        u.lv_LvUp_Time = LevelUpMinutes(row->build_Time, u.temple_Lv);
        u.is_LvUp = save.isLvUp_Temple_Unit[static_cast<size_t>(i)];
        // The call also raises isTemple_LvUp when a running level-up has no time left.
        u.rest_Time = Check_Lv_Build_Time(u.start_Time, u.lv_LvUp_Time, u.is_LvUp);
        // A level-up seen finished stays finished with the clock set back.
        if (u.is_LvUp == 1 && LevelUpReady(i)) {
            // Here the clock may still show time left, in which case the call above did not raise
            // the mark, so both values are set by hand.
            u.rest_Time = 0;
            isTemple_LvUp = true;
        }
    }
}

int Temple_Buff_System::Check_Lv_Build_Time(Info::DateTime start_time, int clear_Time, int isLvUp) {
    const int left = RemainingMinutes(start_time, clear_Time, Info::UtcNow());
    // The mark is only raised here, never lowered, so a unit still running can't hide another that
    // has finished. Without the isLvUp test, an old timer on an idle unit would raise it too.
    if (left == 0 && isLvUp == 1) isTemple_LvUp = true;
    return left;
}

void Temple_Buff_System::Check_Time_Buff() {
    int sum = 0;
    for (const auto& u : temple_Unit_Data) sum += u.lv_Plus_Time;
    total_Time_Bonus = sum + Info::Chef_Save_Item::Singleton().PassBonus().seconds;
}

void Temple_Buff_System::Check_Reward_Buff() {
    // The loop adds onto the totals, so without this reset a second run would double them.
    total_Money_Buff = total_Meat_Buff = total_Ruby_Buff = 0;
    for (const auto& u : temple_Unit_Data) {
        if (u.stat == 1) total_Money_Buff += u.lv_Stat_Point;
        if (u.stat == 2) total_Meat_Buff += u.lv_Stat_Point;
        if (u.stat == 3) total_Ruby_Buff += u.lv_Stat_Point;
    }
}

void Temple_Buff_System::Check_Step_Buff() {
    const auto pass = Info::Chef_Save_Item::Singleton().PassBonus();
    // The step is a flat 10 from level 1 on, whatever the level: a pass bonus of 5 becomes 15.
    total_Coin_Bonus = pass.coinPercent + (Built(kCoinUnit) ? kStepBonus : 0);
    total_Ruby_Bonus = pass.rubyPercent + (Built(kRubyUnit) ? kStepBonus : 0);
}

}  // namespace temple
