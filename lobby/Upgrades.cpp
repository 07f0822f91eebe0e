/*
 * Works out what the next level of each of the eleven upgradable items costs and gives, decides
 * whether it can be had, and carries out the purchase. OfferFor takes a snapshot of one item from
 * the saved level and the data tables; Refusal judges that snapshot against the player's coins,
 * rubies and kitchen level; Buy runs both before it changes anything. State lives in the save
 * record and the mission counters, so an Offer is out of date once a purchase goes through and has
 * to be built again. Spending and upgrades are also reported to QuestLink, which serves quests and
 * missions.
 */
#include "lobby/Upgrades.h"

#include <algorithm>
#include <climits>

#include "app/QuestLink.h"
#include "app/StatSheet.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace upgrades {

namespace {

using Define = Data::GlobalDefine::Data_Define;

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

constexpr int kMissionBase = Data::ItemType::AutoGrill;  // types 8..10 -> mission rows 0..2

// Gives a base number only: for types 1 to 10 OfferFor adds the row's item_Icon to it, while
// meat's icon comes whole from its own row.
int IconOf(int itemType) {
    static constexpr int kIcons[kItemTypes] = {0,
                                               Define::grill_Icon,
                                               Define::scraper_Icon,
                                               Define::breakTime_Icon,
                                               Define::kitchen_Icon,
                                               Define::storage_Icon,
                                               Define::heart_Icon,
                                               Define::interior_Icon,
                                               Define::autoGrill_Icon,
                                               Define::fullSteak_Icon,
                                               Define::oil_Icon};
    return itemType >= 0 && itemType < kItemTypes ? kIcons[itemType] : 0;
}

// ---- what a purchase reports to quest, mission and achievement tracking ----
void ReportMission(Data::Mission m, int value) { QuestLink::Singleton().CountMission(m, value); }
void ReportCoinsSpent(int cost) { QuestLink::Singleton().Check_Quest_Use_Money(cost); }
void ReportRubiesSpent(int cost) { QuestLink::Singleton().Check_Quest_Use_Ruby(cost); }
// A Data::UpgradeKind.
void ReportUpgraded(int kind) { QuestLink::Singleton().Check_Quest_Upgrade_Item(kind); }

}  // namespace

// The middle part of text keys and icon paths, so the order must follow the item types. The page
// joins it with a number: type 1 with name number 2 gives "Item_Name_Grill_2".
const char* NamePart(int itemType) {
    static const char* const kParts[kItemTypes] = {"Meat_",      "Grill_",     "Scraper_", "BreakTime_",
                                                   "Kitchen_",   "Storage_",   "Heart_",   "Interior_",
                                                   "AutoGrill_", "FullSteak_", "Oil_"};
    return itemType >= 0 && itemType < kItemTypes ? kParts[itemType] : "";
}

const char* UnitKey(int itemType) {
    switch (itemType) {
        case 1:
        case 5:
        case 8:
            return "unit_Text_item";
        case 2:
        case 3:
        case 9:
            return "unit_Text_count";
        case 4:
            return "unit_Text_minus_per";
        case 6:
            return "unit_Text_HP";
        case 7:
        case 10:
            return "unit_Text_plus_per";
        default:
            return "";
    }
}

// Returns a pointer into the live save record, so writing through it changes the saved level. The
// order of the fields must match the item types. An unknown type gives null, which callers must
// rule out before dereferencing.
int* LevelField(int itemType) {
    auto& r = Record();
    int* fields[kItemTypes] = {&r.meat_Level,      &r.grill_Level,     &r.scraper_Level, &r.breakTime_Level,
                               &r.kitchen_Level,   &r.storage_Level,   &r.heart_Level,   &r.interior_Level,
                               &r.autoGrill_Level, &r.fullSteak_Level, &r.oil_Level};
    return itemType >= 0 && itemType < kItemTypes ? fields[itemType] : nullptr;
}

// Tells whether mission m of the item's current level has reached its goal. The range check comes
// first because it also guarantees that LevelField is not null below.
bool MissionDone(int itemType, int m) {
    if (itemType < kMissionBase || itemType >= kItemTypes) return false;
    const int* level = LevelField(itemType);
    const int need = Data::Mission_Item_Data::Singleton().Get_Mission_Count(itemType, *level, m);
    // A negative goal counts as done here, whereas MissionItemReady treats it as not ready.
    if (need < 0) return true;
    return Info::My::Singleton().Get_Mission_Count(itemType - kMissionBase, m) >= need;
}

// Builds the offer from the current level's row, which holds the price and requirement of the step
// up, and from the next row for the stats after it. An unknown type returns early with only
// itemType set; Refusal turns such an offer down.
Offer OfferFor(int itemType) {
    Offer o;
    o.itemType = itemType;
    const int* level = LevelField(itemType);
    if (!level) return o;
    o.level = *level;
    o.icon = IconOf(itemType);
    if (itemType == 0) {
        o.maxLevel = Define::meat_MaxLevel;
        o.pay = Pay::Money;
        const auto& meat = Data::NewMeatData::Singleton();
        if (const auto* row = meat.GetData(o.level)) {
            o.nameNumber = row->meat_Name;
            o.cost = row->meat_Up_Cost;
            o.stat1 = row->meat_BuyPrice;
            o.stat2 = row->meat_SellPrice;
            o.icon = row->meat_Image;
        }
        // At the top level this reads the current row again, so the next prices equal the present
        // ones.
        const auto* next = meat.GetData(std::min(o.level + 1, o.maxLevel));
        o.nextStat1 = next ? next->meat_BuyPrice : o.stat1;
        o.nextStat2 = next ? next->meat_SellPrice : o.stat2;
    } else {
        o.maxLevel = Define::MaxLevelOfItemType(itemType);
        // Types 0 to 3 cost coins, 4 to 7 rubies, and 8 to 10 are paid for with finished missions.
        o.pay = itemType <= 3 ? Pay::Money : itemType <= 7 ? Pay::Ruby : Pay::Missions;
        auto fill = [&](const auto* row, const auto* next) {
            if (row) {
                o.nameNumber = row->item_Name;
                o.cost = row->item_Upcost;
                o.costUnit = row->item_Upcost_Unit;
                o.stat1 = app::statsheet::StatOf(itemType, o.level);
                o.require = row->item_Requir;
                o.icon += row->item_Icon;
            }
            // Without a next row the stat is repeated, which reads as no gain.
            o.nextStat1 = next ? app::statsheet::StatOf(itemType, o.level + 1) : o.stat1;
        };
        // Some stats rise only every few levels: tell where the next rise is.
        auto laterGain = [&](const auto& table) {
            if (o.nextStat1 != o.stat1) return;
            // Starts two levels up because the next level is already known to give nothing new.
            // With stat 5 at levels 3, 4 and 5 and stat 6 at level 6, an offer at level 3 gets
            // gainLevel 6 and gainStat 6. If no later level differs, both fields stay as they
            // were.
            for (int l = o.level + 2; l <= o.maxLevel; ++l) {
                const auto* row = table.GetData(itemType, l);
                if (!row) return;
                const int stat = app::statsheet::StatOf(itemType, l);
                if (stat != o.stat1) {
                    o.gainLevel = l;
                    o.gainStat = stat;
                    return;
                }
            }
        };
        if (itemType < kMissionBase) {
            const auto& t = Data::CoinRubyUpItem::Singleton();
            fill(t.GetData(itemType, o.level), t.GetData(itemType, o.level + 1));
            laterGain(t);
        } else {
            const auto& t = Data::Mission_Item_Data::Singleton();
            fill(t.GetData(itemType, o.level), t.GetData(itemType, o.level + 1));
            laterGain(t);
            o.missionsClear =
                MissionDone(itemType, 0) && MissionDone(itemType, 1) && MissionDone(itemType, 2);
        }
    }
    // A saved level beyond the maximum also counts as the top.
    o.atMax = o.level >= o.maxLevel;
    if (itemType == Data::ItemType::Storage) {
        // What a tray holds in the shift, as its counter there shows it.
        const int base = Data::GlobalDefine::Data_Define::tray_BaseCapacity;
        o.stat1 += base;
        o.nextStat1 += base;
        // The base goes on after laterGain has compared the bare stats, and on every figure alike,
        // so the differences stay true. A gainStat of 0 means no later rise was found and must
        // stay 0.
        if (o.gainStat > 0) o.gainStat += base;
    }
    return o;
}

// Returns the text key of the first reason against buying, or an empty string when nothing stands
// in the way. Owning exactly the price is enough.
std::string Refusal(const Offer& o) {
    if (!LevelField(o.itemType)) return "Upgrade_End";
    if (o.atMax) return "Upgrade_End";
    const auto& r = Record();
    switch (o.pay) {
        case Pay::Money:
            if (r.save_Money < o.cost) return "Upgrade_Fail_1";
            break;
        case Pay::Ruby:
            if (r.save_Ruby < o.cost) return "Upgrade_Fail_2";
            break;
        case Pay::Missions:
            if (!o.missionsClear) return "Upgrade_Fail_3";
            break;
    }
    // Checked last, so a player short of both coins and kitchen level is told about the coins
    // first.
    if (r.kitchen_Level < o.require) return "Upgrade_Fail_4";
    return "";
}

std::string Buy(int itemType) {
    // Taken before the level rises, so the price paid and reported is that of the level being
    // left.
    const Offer o = OfferFor(itemType);
    std::string refusal = Refusal(o);
    if (!refusal.empty()) return refusal;
    auto& r = Record();
    int* level = LevelField(itemType);
    // Played only for a purchase that goes through; the page adds its own click only when the
    // result is a refusal.
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_offering);
    switch (o.pay) {
        case Pay::Money:
            r.save_Money -= o.cost;
            *level += 1;
            ReportMission(Data::Mission::SpendCoins, o.cost);
            ReportMission(Data::Mission::UpgradesOrBuilds, 1);
            ReportCoinsSpent(o.cost);
            break;
        case Pay::Ruby:
            r.save_Ruby -= o.cost;
            *level += 1;
            ReportMission(Data::Mission::SpendRubies, o.cost);
            ReportMission(Data::Mission::UpgradesOrBuilds, 1);
            ReportRubiesSpent(o.cost);
            break;
        case Pay::Missions: {
            // The level's missions are used up by the upgrade; the upgrade itself then
            // counts towards the new level's "upgrade n times" mission.
            auto& my = Info::My::Singleton();
            for (int m = 0; m < 3; ++m) my.Set_Mission_Count(itemType - kMissionBase, m, 0);
            *level += 1;
            ReportMission(Data::Mission::UpgradesOrBuilds, 1);
            break;
        }
    }
    ReportUpgraded(Data::UpgradeKind::OfItem(itemType));
    r.MarkChanged();
    // UpgradePage compares this exact spelling to tell success from refusal, and also shows it as
    // a text key, so it must change everywhere together.
    return "Upgrade_Sucess";
}

// Covers the mission items too: they pass once their missions are clear and the kitchen level
// suffices.
bool AnyAffordable() {
    for (int t = 0; t < kItemTypes; ++t)
        if (Refusal(OfferFor(t)).empty()) return true;
    return false;
}

// Looks at the mission counters alone, not at the kitchen level an offer may require. At the top
// level every counter is measured against kTopGoal instead of the table.
bool MissionItemReady(int itemType) {
    if (itemType < kMissionBase || itemType >= kItemTypes) return false;
    const int level = *LevelField(itemType);
    const bool top = level >= Define::MaxLevelOfItemType(itemType);
    constexpr int kTopGoal = 1000000;
    const auto& table = Data::Mission_Item_Data::Singleton();
    for (int m = 0; m < 3; ++m) {
        const int goal = top ? kTopGoal : table.Get_Mission_Count(itemType, level, m);
        if (goal < 0 || Info::My::Singleton().Get_Mission_Count(itemType - kMissionBase, m) < goal)
            return false;
    }
    return true;
}

bool AnyMissionItemReady() {
    for (int t = kMissionBase; t < kItemTypes; ++t)
        if (MissionItemReady(t)) return true;
    return false;
}

// Meat gets two lines, buying and selling price; other items get one stat with its unit. An arrow
// leads to the next level's value unless the item is at its top.
std::string StatLine(const Offer& o) {
    const std::string arrow = " \xE2\x86\x92 ";  // →
    if (o.itemType == 0) {
        const std::string coins = " " + Localization::getString("unit_Text_money");
        std::string buy = Localization::getString("Item_Meat_Stat_1") + " " + Format::Thousands(o.stat1);
        std::string sell = Localization::getString("Item_Meat_Stat_2") + " " + Format::Thousands(o.stat2);
        if (!o.atMax) {
            buy += arrow + Format::Thousands(o.nextStat1);
            sell += arrow + Format::Thousands(o.nextStat2);
        }
        return buy + coins + "\n" + sell + coins;
    }
    const std::string unit = Localization::getString(UnitKey(o.itemType));
    auto num = [&](int v) { return Format::N0(v) + (unit.empty() ? "" : " " + unit); };
    if (o.atMax) return num(o.stat1);
    // When the next level changes nothing but a later one does, the text names that level, so the
    // player does not see an arrow between two equal numbers.
    if (o.nextStat1 == o.stat1 && o.gainLevel > 0)
        return Localization::getStringFormat("ui_Upgrade_LaterGain", num(o.stat1), num(o.gainStat),
                                             o.gainLevel);
    return num(o.stat1) + arrow + num(o.nextStat1);
}

}  // namespace upgrades
