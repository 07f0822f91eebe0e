/*
 * Fills the bonus totals through `compute` when it is set, otherwise from the save's pass fields
 * alone.
 */
#include "app/TempleLink.h"

#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"

TempleLink& TempleLink::Singleton() { return engine::World::Current().Singleton<TempleLink>(); }

void TempleLink::Initialize() {
    if (compute) {
        compute(*this);
        return;
    }
    const auto& save = Info::Chef_Save_Item::Singleton();
    // Assigned, not accumulated: 10 and 5 give 15 however often this runs.
    total_Time_Bonus = save.pass_Time + save.daily_Pass_Time;
    total_Coin_Bonus = save.pass_Coin_Bonus + save.daily_Pass_CoinBonus;
    total_Ruby_Bonus = save.pass_Ruby_Bonus + save.daily_Pass_RubyBonus;
}
