/*
 * Gathers the values a shift starts from. NextShift::Take hands over a setup left waiting for it,
 * or has FromRecord build one from the world's save record, buff boxes and temple. Guests falls
 * back to the shared guest table when a setup brings none.
 */
#include "app/ShiftSetup.h"

#include "app/AD_Shop_System.h"
#include "app/TempleLink.h"
#include "platform/engine/World.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"

namespace app {

const Data::CustomerData& ShiftSetup::Guests() const {
    return guests ? *guests : Data::CustomerData::Singleton();
}

ShiftSetup ShiftSetup::FromRecord(engine::World& world) {
    const auto& save = world.Singleton<Info::Chef_Save_Item>();
    ShiftSetup s;
    s.levels = UpgradeLevels::Of(save);
    s.stats = statsheet::For(s.levels);
    auto& boxes = world.Singleton<AD_Shop_System>();
    // The boxes, and the temple further down, are initialised before their figures are read.
    boxes.Initialize();
    for (int k = 0; k < ShiftBuffs::kBoxes; ++k) {
        s.buffs.on[k] = boxes.ad_Box_Buff_On[static_cast<size_t>(k)];
        s.buffs.value[k] = boxes.RunningValue(k);
    }
    s.buffs.passHeart = save.pass_Heart;
    s.buffs.dailyPassHeart = save.daily_Pass_Heart;
    s.buffs.passWait = save.pass_WaitTime;
    s.buffs.dailyPassWait = save.pass_Daily_WaitTime;
    auto& temple = world.Singleton<TempleLink>();
    temple.Initialize();
    s.temple = {temple.total_Time_Bonus, temple.total_Coin_Bonus, temple.total_Ruby_Bonus};
    s.questLevel = save.quest_Current_Level;
    const auto& unit = save.temple_Unit_Level;
    // The first of units 0, 9 and 19 without a level decides: levels 3, 0, 0 give 1.
    s.templeGuests = unit[0] <= 0 ? 0 : unit[9] <= 0 ? 1 : unit[19] <= 0 ? 2 : 3;
    s.ownItems = {save.scraper_Count, save.breakTime_Count, save.fullSteak_Count};
    s.meatStock = save.meat_SaveCount;
    s.assist = settings::Assist();
    return s;
}

NextShift& NextShift::Of(engine::World& world) { return world.Singleton<NextShift>(); }

ShiftSetup NextShift::Take(engine::World& world) {
    if (setup) {
        ShiftSetup s = std::move(*setup);
        // Moving out leaves the optional set, so without the reset the next shift would take an
        // emptied setup.
        setup.reset();
        return s;
    }
    return ShiftSetup::FromRecord(world);
}

}  // namespace app
