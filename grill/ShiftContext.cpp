#include "grill/ShiftContext.h"

#include <algorithm>

#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftMoney.h"
#include "profile/Chef_Save_Item.h"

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

int ShiftContext::GetFinalStorageMax() {
    auto* row = Data::CoinRubyUpItem::Singleton().GetData(Data::ItemType::Storage,
                                                          Info::Chef_Save_Item::Singleton().storage_Level);
    return (row ? row->item_Stat1 : 0) + Data::GlobalDefine::Data_Define::tray_BaseCapacity;
}

void ShiftContext::change_ItemCount() {
    total_Scraper_Count = now_Scraper_Count + up_Scraper_Count;
    total_BreakTime_Count = now_BreakTime_Count + up_BreakTime_Count;
    total_FullSteak_Count = now_FullSteak_Count + up_FullSteak_Count;
}

void ShiftContext::save_ItemCount() {
    auto& save = Info::Chef_Save_Item::Singleton();
    save.scraper_Count = now_Scraper_Count;
    save.breakTime_Count = now_BreakTime_Count;
    save.fullSteak_Count = now_FullSteak_Count;
    save.MarkChanged();
}
