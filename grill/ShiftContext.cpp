#include "grill/ShiftContext.h"

#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/ShiftMoney.h"
#include "profile/Chef_Save_Item.h"

int ShiftContext::GetFinalMoney(const Customer& customer, int /*defaultMoney*/, float buffBonus) const {
    return ShiftMoney::SalePrice(
        {currentMeatPrice, feverBonus, customer.buffCode, customer.buff_orederCount, buffBonus});
}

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
