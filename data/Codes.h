#pragma once
// The codes the tables carry and the game's reports pass around, by name. Whatever
// compares or passes one of these numbers uses the name from here; the numbers are
// the tables' own and must not change.
#include <string>

#include "data/GlobalDefine.h"

namespace Data {

// A guest's species: the guest table's `type` (and the last two digits of a quest
// that names a guest; 0 there means any guest).
struct GuestType {
    enum Code : int {
        Any = 0,
        Triceratops = 1,
        Stegosaurus = 2,
        Parasaurolophus = 3,
        Ankylosaurus = 4,
        Velociraptor = 5,
        Pachycephalosaurus = 6,
        Iguanodon = 7,
        Tyrannosaurus = 8,  // brings no hearts; counted by its own achievement
        Brachiosaurus = 9,  // the big guest the twins' train brings
        Oviraptor = 10,
    };
};

// A guest whose visit changes the shift: the guest table's `buffCode`.
struct GuestBuff {
    enum Code : int {
        None = 0,
        Beggar = 1001,      // nobody else comes; takes a whole store for nothing
        BonusMoney = 1102,  // raises the price of the sale
        Greedy = 1201,
        Contrary = 1300,
        Twins = 1500,   // starts a train of big guests
        Thief = 1700,   // takes raw stock when his patience runs out
        Ruby = 1810,    // gives rubies
        Gift = 1900,    // gives an item
        Beauty = 2000,  // a guest comes every second
    };
};

// What an upgrade raises, numbered 1 (meat grade) to 11 (oil): the item table's
// `item_Type` + 1, the item names' keys (`Item_Name_<n>`) and the last two digits of
// the upgrade, item-use and gift quests (0 there means any).
struct UpgradeKind {
    enum Code : int {
        Any = 0,
        MeatGrade = 1,
        Grill = 2,
        Scraper = 3,
        BreakTime = 4,
        Kitchen = 5,
        Storage = 6,
        Heart = 7,
        Interior = 8,
        AutoGrill = 9,
        FullSteak = 10,
        Oil = 11,
    };
    static constexpr int OfItem(int itemType) { return itemType + 1; }
};

// A quest's code (the quest table's `Quest_Type`): the hundreds name the family, the
// last two digits what it counts (00: anything of the family).
struct QuestCode {
    enum Code : int {
        ServeGuest = 0,  // 1..16 a species, 100 any guest
        ServeAnyGuest = 100,
        ServeLast = 198,
        UpgradeAny = 200,  // 201..211 one upgrade kind to a level
        UpgradeFirst = 201,
        UpgradeLast = 299,
        GuestMoney = 300,  // coins from a species (300 any)
        GuestMoneyLast = 398,
        UseItem = 400,  // 400 any, 403 scraper, 404 break time, 410 full steak
        UseItemLast = 498,
        SpendMoney = 500,
        SpendRubies = 501,
        BonusMeat = 600,  // bonus meat from a species
        BonusMeatLast = 698,
        BonusMoney = 700,  // bonus coins from a species
        BonusMoneyLast = 798,
        GiftItem = 800,  // items the gift guest gave (800 any)
        GiftItemLast = 898,
        GetRubies = 900,
        GetRubiesLast = 998,
        CookSteak = 1000,  // steaks taken off the grill
        CookSteakLast = 1098,
        FreeReward = 1100,  // rewards granted at the tap
        // One shift's record, started again each shift.
        ShiftSales = 1200,
        ShiftBestSale = 1201,  // the best single sale: a record, not a sum
        ShiftBonusSales = 1202,
        ShiftRubies = 1203,
        ShiftGuestsCame = 1204,
        ShiftGuestsServed = 1205,
        ShiftSteaks = 1206,
        ShiftBonusMeat = 1207,
        ShiftLast = 1298,
        TempleBuild = 1300,  // build the unit the goal names; 1301.. a unit (n - 1) to a level
        TempleLast = 1398,
        Offering = 1400,  // 1400 offerings made; 1401.. one counter of what an offering moved
        OfferingLast = 1498,
        Achievement = 1500,  // achievement rewards claimed
    };
    // The code of a family's quest for one target (a species, an upgrade kind, a counter).
    static constexpr int Of(int family, int what) { return family + what; }
    static constexpr bool In(int code, int lo, int hi) { return code >= lo && code <= hi; }
    static constexpr bool OneShift(int code) { return In(code, ShiftSales, ShiftLast); }
    static constexpr bool Temple(int code) { return In(code, TempleBuild, TempleLast); }
    // The key of the text that names what `code` counts (a species, an upgrade kind, a
    // unit of money or meat, a temple unit, an offering counter), "" for none; `goal`
    // names the unit of a build quest.
    static std::string TargetKey(int code, int goal);
    // The text key of the family's heading and unit: "Q.Type_" and "Q.Unit_" + this.
    static int TextKey(int code);
};

// One counter of what an offering moved (the last digits of an offering quest).
struct OfferingCounter {
    enum Code : int {
        MoneyOffered = 1,
        MeatOffered = 2,
        RubiesOffered = 3,
        ScrapersOffered = 4,
        BreakTimesOffered = 5,
        FullSteaksOffered = 6,
        MoneyReceived = 7,
        RubiesReceived = 8,
    };
};

// The nine missions of the three mission-upgraded items (auto grill, full steak, oil),
// three each, in the order of the mission table's columns.
enum class Mission : int {
    SpendCoins = 0,  // auto grill
    EarnCoins = 1,
    FreeRewards = 2,
    SpendRubies = 3,  // full steak
    UpgradesOrBuilds = 4,
    FullSteaksGot = 5,
    ServeSpecies = 6,  // oil: serve the species its row names
    BonusMeat = 7,
    ItemsUsed = 8,
};
// The item whose missions hold `m` (ItemType::AutoGrill, FullSteak or Oil) and its column 0..2.
constexpr int MissionItem(Mission m) {
    constexpr int kItems[] = {ItemType::AutoGrill, ItemType::FullSteak, ItemType::Oil};
    return kItems[static_cast<int>(m) / 3];
}
constexpr int MissionIndex(Mission m) { return static_cast<int>(m) % 3; }

// The six repeatable achievements, as the save record's counters are ordered.
struct AchievementCode {
    enum Code : int {
        FreeRewards = 0,
        FullSteaksUsed = 1,
        Tyrannosaurs = 2,
        SteaksGrilled = 3,
        GuestCoins = 4,
        PlayTime = 5,
    };
};

}  // namespace Data
