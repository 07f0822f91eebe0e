#include "grill/ShiftContext.h"

#include <algorithm>

#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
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

int ShiftContext::SalePrice(const Customer& customer, float guestFactor) const {
    return ShiftMoney::SalePrice(
        {currentMeatPrice, feverBonus, customer.buffCode, customer.buff_orederCount, guestFactor});
}

int ShiftContext::Sell(const Customer& customer, float guestFactor) {
    if (!plateSystem || !plateSystem->TakeFromStore(customer.buff_orederType, customer.buff_orederCount))
        return -1;
    const int price = SalePrice(customer, guestFactor);
    money = ShiftMoney::AddClamped(money, price);
    EndPopup_HighGold = std::max(EndPopup_HighGold, price);
    if (events) {
        events->UpdateTrays(plateSystem->trays, GetFinalStorageMax());
        events->UpdateMoney();
    }
    return price;
}

void ShiftContext::GainHearts(float point) {
    hearts.curHp += point;
    hearts.Update_HpGuage(true, point);
}

void ShiftContext::LoseHearts(float point) {
    hearts.curHp -= point;
    hearts.Update_HpGuage(true, -point);
}

void ShiftContext::AddStock(int pieces) {
    remainMeatCount = ShiftMoney::AddClamped(remainMeatCount, pieces);
    if (events) events->UpdateRemainMeatCount();
}

int ShiftContext::TakeStock(int pieces) {
    const int taken = std::clamp(pieces, 0, std::max(remainMeatCount, 0));
    remainMeatCount = std::max(remainMeatCount, 0) - taken;
    if (events) events->UpdateRemainMeatCount();
    return taken;
}

void ShiftContext::AddSeconds(float seconds) { play_Time += seconds; }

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
