#include "grill/ShiftContext.h"

#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/InGame.h"
#include "grill/ShiftMoney.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"

namespace {
// The setup a reader outside a shift gets: made afresh from the record at each call.
struct RecordSetup {
    app::ShiftSetup setup;
};
}  // namespace

const app::ShiftSetup& ShiftContext::ActiveSetup() {
    auto& world = engine::World::Current();
    if (const InGame* shift = world.slots.Find<InGame>(); shift && shift->setupTaken) return shift->setup;
    auto& made = world.Singleton<RecordSetup>();
    made.setup = app::ShiftSetup::FromRecord(world);
    return made.setup;
}

engine::Random& ShiftContext::GuestChance() const {
    return setup.Daily() ? dailyGuests : engine::World::Current().random;
}

int ShiftContext::GetFinalMoney(const Customer& customer, int /*defaultMoney*/, float buffBonus) const {
    return ShiftMoney::SalePrice(
        {currentMeatPrice, feverBonus, customer.buffCode, customer.buff_orederCount, buffBonus});
}

int ShiftContext::GetFinalStorageMax() { return ActiveSetup().stats.trayCapacity; }

void ShiftContext::change_ItemCount() {
    total_Scraper_Count = now_Scraper_Count + up_Scraper_Count;
    total_BreakTime_Count = now_BreakTime_Count + up_BreakTime_Count;
    total_FullSteak_Count = now_FullSteak_Count + up_FullSteak_Count;
}

void ShiftContext::save_ItemCount() {
    // The daily special's items are its own: the player's stay as they are.
    if (setup.Daily()) return;
    auto& save = Info::Chef_Save_Item::Singleton();
    save.scraper_Count = now_Scraper_Count;
    save.breakTime_Count = now_BreakTime_Count;
    save.fullSteak_Count = now_FullSteak_Count;
    save.MarkChanged();
}
