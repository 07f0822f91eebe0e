/*
 * Turns upgrade levels into the numbers a shift plays with. `Of` copies the levels out of the save
 * record, and `For` looks them up in the tables and returns a plain ShiftStats. `For` never
 * touches the record, so levels set by hand take the same path. `StatOf` answers for a single item
 * and reports a missing row as -1, where `For` gives 0.
 */
#include "app/StatSheet.h"

#include <algorithm>

#include "data/GlobalDefine.h"
#include "profile/Chef_Save_Item.h"

namespace app {

UpgradeLevels UpgradeLevels::Of(const Info::Chef_Save_Item& r) {
    UpgradeLevels l;
    l.meat = r.meat_Level;
    l.grill = r.grill_Level;
    l.scraper = r.scraper_Level;
    l.breakTime = r.breakTime_Level;
    l.kitchen = r.kitchen_Level;
    l.storage = r.storage_Level;
    l.heart = r.heart_Level;
    l.interior = r.interior_Level;
    l.autoGrill = r.autoGrill_Level;
    l.fullSteak = r.fullSteak_Level;
    l.oil = r.oil_Level;
    l.shiftSeconds = r.play_Time;
    return l;
}

namespace statsheet {

int StatOf(int itemType, int level) {
    using T = Data::ItemType;
    if (itemType == 0) {
        const auto* row = Data::NewMeatData::Singleton().GetData(level);
        return row ? row->meat_SellPrice : -1;
    }
    // The order of the ItemType values picks the table: from AutoGrill upward the mission items,
    // below it the coin and ruby upgrades.
    if (itemType >= T::AutoGrill) return Data::Mission_Item_Data::Singleton().GetCount(itemType, level);
    return Data::CoinRubyUpItem::Singleton().GetCount(itemType, level);
}

ShiftStats For(const UpgradeLevels& l) {
    using T = Data::ItemType;
    // A missing row gives 0; the item allotments are never below 0.
    auto stat = [](int type, int level) {
        const auto* row =
            type >= T::AutoGrill ? nullptr : Data::CoinRubyUpItem::Singleton().GetData(type, level);
        if (type >= T::AutoGrill) {
            const auto* m = Data::Mission_Item_Data::Singleton().GetData(type, level);
            return m ? m->item_Stat1 : 0;
        }
        return row ? row->item_Stat1 : 0;
    };
    ShiftStats s;
    if (const auto* row = Data::NewMeatData::Singleton().GetData(l.meat)) {
        s.hasMeat = true;
        s.meat = *row;
    }
    // The level is clamped before the four base plates are added, so -1 still gives 4 plates and a
    // level past grill_MaxLevel gives no more than the maximum.
    s.plates = std::clamp(l.grill, 0, Data::GlobalDefine::Data_Define::grill_MaxLevel) + 4;
    s.kitchenPercent = stat(T::Kitchen, l.kitchen);
    if (const auto* row = Data::CoinRubyUpItem::Singleton().GetData(T::Kitchen, l.kitchen))
        s.kitchenIcon = row->item_Icon;
    s.oilPercent = stat(T::Oil, l.oil);
    s.trayCapacity = stat(T::Storage, l.storage) + Data::GlobalDefine::Data_Define::tray_BaseCapacity;
    s.heartBonus = stat(T::Heart, l.heart);
    s.patiencePercent = stat(T::Interior, l.interior);
    // The level itself is the plate count; no table is read.
    s.autoGrill = std::max(0, l.autoGrill);
    s.itemAllotment = {std::max(0, stat(T::Scraper, l.scraper)), std::max(0, stat(T::BreakTime, l.breakTime)),
                       std::max(0, stat(T::FullSteak, l.fullSteak))};
    s.shiftSeconds = l.shiftSeconds;
    return s;
}

}  // namespace statsheet
}  // namespace app
