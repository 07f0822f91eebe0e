#pragma once
// The stat sheet: what each upgrade level gives, in one place for every reader (the
// shift, the upgrade page, the simulator and the driver). It reads the upgrade tables of
// the world it runs in and nothing else: the levels come in as a value, so a shift with
// levels of its own (the daily special) gets its stats the same way as a normal shift.
#include <array>

#include "data/GameplayTables.h"

namespace Info {
class Chef_Save_Item;
}

namespace app {

// The levels of everything the player upgrades, and the shift's base seconds.
struct UpgradeLevels {
    int meat = 0, grill = 0, scraper = 0, breakTime = 0, kitchen = 0, storage = 0, heart = 0, interior = 0,
        autoGrill = 0, fullSteak = 0, oil = 0;
    int shiftSeconds = 50;  // the clock before temple and pass seconds
    static UpgradeLevels Of(const Info::Chef_Save_Item& record);
    bool operator==(const UpgradeLevels&) const = default;
};

// What those levels give a shift.
struct ShiftStats {
    bool hasMeat = false;                // the meat grade has a row (without one, sales pay nothing)
    Data::MeatGradeRow meat{};           // its cook times, price and picture
    int plates = 4;                      // plates on the rack
    int kitchenPercent = 0;              // cooking is this much faster
    int kitchenIcon = 0;                 // the plates' look
    int oilPercent = 0;                  // a well-done piece holds this much longer
    int trayCapacity = 0;                // pieces each cooked tray holds
    int heartBonus = 0;                  // hearts over the base 50
    int patiencePercent = 0;             // guests wait this much longer (interior)
    int autoGrill = 0;                   // plates the auto switches drive
    std::array<int, 3> itemAllotment{};  // scraper, break time, full steak given each shift
    int shiftSeconds = 50;

    // The cooking factor on every cook time (1 at kitchen level 0).
    float KitchenFactor() const { return 1.f - static_cast<float>(kitchenPercent) / 100.f; }
};

namespace statsheet {
// The stat of `itemType` (Data::ItemType) at `level`: the upgrade or mission-item
// table's item_Stat1, or -1 when the table has no such row. The meat grade (0) answers
// its sell price.
int StatOf(int itemType, int level);
// Every stat of a set of levels. A level without a row gives nothing (0), never a loss.
ShiftStats For(const UpgradeLevels& levels);
}  // namespace statsheet

}  // namespace app
