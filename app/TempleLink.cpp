/*
 * Fills the three totals through `compute` when it is set, which must then include the pass
 * bonuses itself; otherwise takes the pass bonuses alone.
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
    const auto pass = Info::Chef_Save_Item::Singleton().PassBonus();
    total_Time_Bonus = pass.seconds;
    total_Coin_Bonus = pass.coinPercent;
    total_Ruby_Bonus = pass.rubyPercent;
}
